#pragma once

#include <string>
#include <string_view>

namespace Plumvale {

// The support mail: a message to the support team with the device identifier, the game's
// version, the system and the country, handed to the desktop's mail program. The address is a
// setting: PLUMVALE_SUPPORT_EMAIL, else "Support"."Email" of data/config.json. Main thread.
class CustomerSupportUtility {
 public:
  static constexpr const char* SUPPORT_EMAIL_VARIABLE = "PLUMVALE_SUPPORT_EMAIL";

  // The support address; empty when neither the environment nor the config names one.
  static std::string SUPPORT_EMAIL();

  // Composes the mail from this run's details and hands it over; false when there is no
  // address or the mail could not be handed over.
  static bool ShowEmail();

  static std::string Subject();
  // The description up to, not including, its first " /"; the whole of it without one.
  static std::string SystemVersionOf(std::string_view description);
  // "UDID: …\nTechnical: version / system / COUNTRY\n\n(Please enter your issue here)".
  static std::string Message(std::string_view udid, std::string_view version,
                             std::string_view systemVersion, std::string_view country);
};

// The support mail under the name the menu's button calls.
class EmailManager {
 public:
  static bool ShowEmail() { return CustomerSupportUtility::ShowEmail(); }
};

}  // namespace Plumvale
