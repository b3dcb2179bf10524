#include "services/consent/ConsentFeature.h"

#include "services/consent/UserConsentManager.h"

namespace Brindle::UserConsent {

IFeature& ConsentFeature::Init(IContext* context) {
  if (IsEnabled() && !AcceptedCountryCodes.empty())
    UserConsentManager::UpdateAcceptedCountryCodes(AcceptedCountryCodes);
  return *this;
}

}  // namespace Brindle::UserConsent
