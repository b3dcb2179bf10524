#pragma once

#include <cstdint>

#include "host/Behaviour.h"
#include "host/WallClock.h"

namespace Monetization {
namespace Ads {

// The pacing thresholds, authored per scene (scenes/Core.json, member "Ads").
struct AdsManagerProperties {
  int32_t WinParam = 5;          // an interstitial on every WinParam-th won level, from the 1st
  int32_t LoaseParam = 3;        // the same for lost levels
  double LoseTimeParam = 150.0;  // seconds between two lose-triggered interstitials
  double FirstMultiTaskTimeParam = 0;  // seconds; no pacing rule reads it
  double MultiTaskTimeParam = 300;     // seconds; no pacing rule reads it
};

// The pacing counters of one run; nothing of them is stored.
class AdsManagerPropertyHandler : public host::Behaviour {
 public:
  using Date = host::WallClock::TimePoint;

  AdsManagerProperties _DefaultProperties;
  int32_t WinCount = 0;
  int32_t LoseCount = 0;
  // When the last lose-triggered interstitial flow ended; the earliest date before the first.
  Date LastLoseAdAppearance = Date::min();

  // `count` mod `param` is 0, where a 0 passes only the first event (count 0) and −1 every one.
  static bool EveryNth(int32_t count, int32_t param);

  bool CanShowWinAds() const { return EveryNth(WinCount, _DefaultProperties.WinParam); }
  // LoseTimeParam seconds since the last lose ad and a LoaseParam-th lost level.
  bool CanShowLoseAds() const;
  void UpdateLastLoseAdAppearance();
};

}  // namespace Ads
}  // namespace Monetization
