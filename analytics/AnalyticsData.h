#pragma once

#include <cstdint>

#include "host/Json.h"

namespace Plumvale {

// The session log's record of one installation's history. Timestamps are unix seconds (UTC).
struct AnalyticsData {
  bool IsFirstLaunchLogged = false;
  int64_t LastPlayedTimeStamp = 0;        // start of the present run
  int64_t FirstPlayedTimeStamp = 0;       // start of the first run
  int32_t GameCount = 0;                  // level starts in the present run
  int32_t SessionCount = 0;               // earlier runs (0 on the first)
  int32_t WatchedRVAdsCount = 0;          // successful rewarded videos, all runs
  int32_t WatchInterstitialAdsCount = 0;  // successful interstitials, all runs
  int32_t BannerAdsCount = 0;             // successful banners, this run
  int64_t StartTime = 0;                  // when the record was loaded in this run

  bool operator==(const AnalyticsData&) const = default;
};

// The nine members by their field names, in the fields' order.
void to_json(host::Json& json, const AnalyticsData& data);

// The members a new run takes back from the file: the first-launch flag, the first play's
// time, the run count and the two ad counts; a missing member, or one of another type, reads
// as false or 0. The others keep their defaults.
AnalyticsData StoredAnalyticsData(const host::Json& json);

}  // namespace Plumvale
