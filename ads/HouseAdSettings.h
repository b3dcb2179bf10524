#pragma once

#include <cstdint>
#include <string>

#include "host/Json.h"

namespace Monetization {
namespace Ads {

// How the house-ad source behaves in this build: the "Ads" object of the content's
// config.json, each member replaceable by an environment variable:
//   AppKey           PLUMVALE_ADS_APP_KEY       the network's application key, 9 lower-case
//                                               hexadecimal digits
//   Enabled          PLUMVALE_ADS_ENABLED       "0"/"false" or "1"/"true"
//   FillDelay        PLUMVALE_ADS_FILL_DELAY    seconds of real time from a load to its fill
//   FillFailureRate  PLUMVALE_ADS_FAILURE_RATE  share of loads (0..1) that fail instead of filling
//   FillSeed         PLUMVALE_ADS_FILL_SEED     seed of the failure draws (the same seed, the
//                                               same fills and failures)
//   InterstitialSeconds, RewardedSeconds       countdown of the full-screen ads before their
//                                               close button shows
struct HouseAdSettings {
  static constexpr size_t APP_KEY_DIGITS = 9;

  std::string AppKey = "1a2b3c4d5";
  bool Enabled = true;
  float FillDelay = 1.5f;        // seconds, real time
  float FillFailureRate = 0.0f;  // 0..1
  uint64_t FillSeed = 1;
  float InterstitialSeconds = 5.0f;  // seconds, real time
  float RewardedSeconds = 8.0f;      // seconds, real time

  // Reads `config` (the whole config.json; a missing "Ads" object leaves the defaults), then the
  // environment. A value of the wrong type or out of range throws host::DataError naming it.
  static HouseAdSettings FromConfig(const host::Json& config);
  // 9 lower-case hexadecimal digits.
  static bool IsAppKey(const std::string& key);
};

}  // namespace Ads
}  // namespace Monetization
