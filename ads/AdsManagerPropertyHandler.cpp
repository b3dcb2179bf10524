#include "ads/AdsManagerPropertyHandler.h"

#include "services/DateTimeUtil.h"

namespace Monetization {
namespace Ads {

bool AdsManagerPropertyHandler::EveryNth(int32_t count, int32_t param) {
  if (param == 0) return count == 0;
  return count % param == 0;
}

bool AdsManagerPropertyHandler::CanShowLoseAds() const {
  // The earliest date is as long ago as can be: the subtraction would overflow.
  const bool longEnough =
      LastLoseAdAppearance == Date::min() ||
      Brindle::Utility::DateTimeUtil::GetTimeElapsed(
          host::WallClock::Now(), LastLoseAdAppearance) >= _DefaultProperties.LoseTimeParam;
  return longEnough && EveryNth(LoseCount, _DefaultProperties.LoaseParam);
}

void AdsManagerPropertyHandler::UpdateLastLoseAdAppearance() {
  LastLoseAdAppearance = host::WallClock::Now();
}

}  // namespace Ads
}  // namespace Monetization
