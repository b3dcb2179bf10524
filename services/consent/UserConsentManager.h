#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/IUserConsent.h"

namespace Brindle::UserConsent {

// Decides whether the consent providers (the analytics networks) must hear the player's
// consent answer: in the countries where consent rules apply (AcceptedCountryCodes, lower case,
// "all" for every country) or once the player opted out for good, which is kept in the
// preference store and turns every later answer into a refusal. One manager per engine, made
// on first use. Providers are not owned: each stays alive while it is registered, as the
// networks do for the run. Main thread.
class UserConsentManager {
 public:
  static constexpr const char* PermanentlyOptedOutKey = "permanentlyOptedOut";

  static UserConsentManager& SharedInstance();

  // Appends `provider` unless it is registered already, and says so in the platform log; once
  // the player opted out for good, the provider is told so at once.
  static void AddGDPRCompliatProvider(IUserConsent* provider);
  // The codes are the text split at every comma, as given (no trimming, no case change).
  static void UpdateAcceptedCountryCodes(const std::string& text);
  // Throws host::Error when no codes were set or the list is empty; nothing changes then.
  static void UpdateUserProvidedConsent(bool didUserProvideConsent);
  // Stores the opt-out before the providers are told, so they are told at once in every
  // country. Throws, changing nothing, when no codes were set.
  static void PermanentlyOptOutUser();
  static bool GetUserOptedOutStatus();
  // Whether the current country is one of the codes.
  static bool GetIsUserAffectedByGDPR();

  std::optional<std::vector<std::string>> AcceptedCountryCodes;
  std::vector<IUserConsent*> Providers;
  bool UserOptedOut = false;

 private:
  void CheckCountryCodes() const;
};

}  // namespace Brindle::UserConsent
