/*
 * Keeps the player's consent state for the engine and passes answers on to the registered
 * providers. Codes must be set before an answer is given, since UpdateUserProvidedConsent and
 * PermanentlyOptOutUser both check them first and throw otherwise. An answer reaches the providers
 * when the current country or "all" is among the codes, or when a permanent opt-out is stored,
 * which also turns a yes into a no.
 */
#include "services/consent/UserConsentManager.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Log.h"
#include "services/PrefsUtil.h"
#include "services/StringExtension.h"
#include "services/TypeName.h"
#include "services/location/LocationFeature.h"

namespace Brindle::UserConsent {
namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::string CurrentCountry() {
  return BrindleGames::StringExtension::ToLowerInvariant(
      Location::LocationFeature::CurrentLocation());
}

}  // namespace

UserConsentManager& UserConsentManager::SharedInstance() {
  return host::Engine::Instance().State<UserConsentManager>();
}

void UserConsentManager::AddGDPRCompliatProvider(IUserConsent* provider) {
  std::vector<IUserConsent*>& providers = SharedInstance().Providers;
  // A second registration is ignored; a provider listed twice would hear each answer twice.
  if (provider == nullptr || Contains(providers, provider)) return;
  host::Log::Info("Added to User Consent: " + TypeName(typeid(*provider)));
  providers.push_back(provider);
  // A provider that comes after a permanent opt-out (in this run or an earlier one) hears it
  // at once, as the providers registered before it did.
  if (PrefsUtil::GetBool(PermanentlyOptedOutKey, false))
    provider->UpdateUserDidProvideConsent(false);
}

// For "us,ca" the loop pushes "us" and moves start to 3, then the push after it adds "ca". Empty
// text still gives one empty code.
void UserConsentManager::UpdateAcceptedCountryCodes(const std::string& text) {
  std::vector<std::string> codes;
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    codes.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  codes.push_back(text.substr(start));
  SharedInstance().AcceptedCountryCodes = std::move(codes);
}

void UserConsentManager::CheckCountryCodes() const {
  if (!AcceptedCountryCodes)
    throw host::Error(
        "No country codes set! Make sure to call the updatedAcceptedCountryCodes: method at "
        "least once.");
  if (AcceptedCountryCodes->empty())
    throw host::Error(
        "Country code array is empty! Make sure you are passing valid data in the "
        "updatedAcceptedCountryCodes: method");
}

void UserConsentManager::UpdateUserProvidedConsent(bool didUserProvideConsent) {
  UserConsentManager& manager = SharedInstance();
  manager.CheckCountryCodes();
  const bool permanent = PrefsUtil::GetBool(PermanentlyOptedOutKey, false);
  const bool effective = didUserProvideConsent && !permanent;
  // Set before the country check, so the status follows the answer even where no provider is told.
  manager.UserOptedOut = !effective;
  const std::vector<std::string>& codes = *manager.AcceptedCountryCodes;
  if (!Contains(codes, CurrentCountry()) && !Contains(codes, std::string("all")) && !permanent)
    return;
  // A copy: a provider that registers another while it is told does not disturb the walk.
  const std::vector<IUserConsent*> providers = manager.Providers;
  for (IUserConsent* provider : providers) provider->UpdateUserDidProvideConsent(effective);
}

void UserConsentManager::PermanentlyOptOutUser() {
  UserConsentManager& manager = SharedInstance();
  // Checked before anything is stored, so a throw leaves the flag and the preference as they were.
  manager.CheckCountryCodes();
  manager.UserOptedOut = true;
  PrefsUtil::SetBool(PermanentlyOptedOutKey, true);
  PrefsUtil::Save();
  // The key stored above is read back there as `permanent`, which takes the call past the country
  // check.
  UpdateUserProvidedConsent(false);
}

bool UserConsentManager::GetUserOptedOutStatus() {
  return SharedInstance().UserOptedOut;
}

bool UserConsentManager::GetIsUserAffectedByGDPR() {
  // Before any codes are set the answer is false, not an error.
  const std::optional<std::vector<std::string>>& codes = SharedInstance().AcceptedCountryCodes;
  return codes && Contains(*codes, CurrentCountry());
}

}  // namespace Brindle::UserConsent
