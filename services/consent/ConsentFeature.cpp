#include "services/consent/ConsentFeature.h"

#include "services/PrefsUtil.h"
#include "services/consent/UserConsentManager.h"

namespace Brindle::UserConsent {

IFeature& ConsentFeature::Init(IContext* context) {
  if (!IsEnabled()) return *this;
  if (!AcceptedCountryCodes.empty())
    UserConsentManager::UpdateAcceptedCountryCodes(AcceptedCountryCodes);
  // An opt-out for good, stored by an earlier run, holds from the start of this one.
  if (PrefsUtil::GetBool(UserConsentManager::PermanentlyOptedOutKey, false))
    UserConsentManager::SharedInstance().UserOptedOut = true;
  return *this;
}

}  // namespace Brindle::UserConsent
