/*
 * Builds the support mail from plain text pieces and passes it to the mail plugin. ShowEmail
 * resolves the address first and gives up with a warning when there is none; only then does it
 * gather the device, version, system and country details for Message. The other methods return
 * their text without keeping any state.
 */
#include "menu/CustomerSupportUtility.h"

#include <cstdlib>

#include "host/Json.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "services/ApplicationInfo.h"
#include "services/MailPlugin.h"
#include "services/StringExtension.h"
#include "services/SystemInfoUtility.h"
#include "services/location/LocationFeature.h"

namespace Plumvale {

std::string CustomerSupportUtility::SUPPORT_EMAIL() {
  // A variable that is set but empty counts as unset and falls through to the config file.
  if (const char* address = std::getenv(SUPPORT_EMAIL_VARIABLE); address && *address)
    return address;
  const host::Json config = host::Resources::LoadJson("config");
  const auto support = config.find("Support");
  if (support == config.end() || !support->is_object()) return {};
  const auto email = support->find("Email");
  return email != support->end() && email->is_string() ? email->get<std::string>() : "";
}

std::string CustomerSupportUtility::Subject() {
  return std::string(Brindle::ApplicationInfo::PRODUCT_NAME) + " Linux Support";
}

// Without a " /", find returns npos and substr takes everything, so that case needs no branch.
std::string CustomerSupportUtility::SystemVersionOf(std::string_view description) {
  return std::string(description.substr(0, description.find(" /")));
}

// Only the country is upper-cased: "u1", "1.0", "Linux" and "de" give "UDID: u1" and then
// "Technical: 1.0 / Linux / DE".
std::string CustomerSupportUtility::Message(std::string_view udid, std::string_view version,
                                            std::string_view systemVersion,
                                            std::string_view country) {
  return "UDID: " + std::string(udid) + "\nTechnical: " + std::string(version) + " / " +
         std::string(systemVersion) + " / " +
         BrindleGames::StringExtension::ToUpperInvariant(country) +
         "\n\n(Please enter your issue here)";
}

bool CustomerSupportUtility::ShowEmail() {
  const std::string address = SUPPORT_EMAIL();
  if (address.empty()) {
    host::Log::Warning(std::string("No support address: set Support.Email in config.json or ") +
                       SUPPORT_EMAIL_VARIABLE);
    return false;
  }
  const std::string message =
      Message(Brindle::ApplicationInfo::Udid(), Brindle::ApplicationInfo::Version(),
              SystemVersionOf(Brindle::SystemInfoUtility::OperatingSystem()),
              Brindle::Location::LocationFeature::CurrentLocation());
  return Brindle::Mail::MailPlugin::SendMail(address, Subject(), message);
}

}  // namespace Plumvale
