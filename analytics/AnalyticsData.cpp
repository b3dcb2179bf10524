/*
 * Writes the installation's record out as JSON and takes part of it back at the start of a run.
 * Writing covers every field, while reading restores those that carry over between runs, so the
 * per-run ones start at their defaults. Each value is checked on its own, so one bad member does
 * not spoil the others.
 */
#include "analytics/AnalyticsData.h"

#include <limits>

namespace Plumvale {
namespace {

template <class T>
T IntegerOf(const host::Json& json, const char* name) {
  const auto member = json.find(name);
  if (member == json.end() || !member->is_number_integer()) return 0;
  // Parsed integers without a minus sign are held as unsigned, so they need an upper check of
  // their own. For an int32_t field 3000000000 gives 0, not a wrapped negative count.
  if (member->is_number_unsigned()) {
    const uint64_t value = member->get<uint64_t>();
    return value > static_cast<uint64_t>(std::numeric_limits<T>::max()) ? 0 : static_cast<T>(value);
  }
  const int64_t value = member->get<int64_t>();
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) return 0;
  return static_cast<T>(value);
}

}  // namespace

void to_json(host::Json& json, const AnalyticsData& data) {
  json = host::Json{{"IsFirstLaunchLogged", data.IsFirstLaunchLogged},
                    {"LastPlayedTimeStamp", data.LastPlayedTimeStamp},
                    {"FirstPlayedTimeStamp", data.FirstPlayedTimeStamp},
                    {"GameCount", data.GameCount},
                    {"SessionCount", data.SessionCount},
                    {"WatchedRVAdsCount", data.WatchedRVAdsCount},
                    {"WatchInterstitialAdsCount", data.WatchInterstitialAdsCount},
                    {"BannerAdsCount", data.BannerAdsCount},
                    {"StartTime", data.StartTime}};
}

AnalyticsData StoredAnalyticsData(const host::Json& json) {
  AnalyticsData data;
  // An array or a bare number has no members to look up, so the record keeps its defaults.
  if (!json.is_object()) return data;
  const auto flag = json.find("IsFirstLaunchLogged");
  data.IsFirstLaunchLogged = flag != json.end() && flag->is_boolean() && flag->get<bool>();
  data.FirstPlayedTimeStamp = IntegerOf<int64_t>(json, "FirstPlayedTimeStamp");
  data.SessionCount = IntegerOf<int32_t>(json, "SessionCount");
  data.WatchedRVAdsCount = IntegerOf<int32_t>(json, "WatchedRVAdsCount");
  data.WatchInterstitialAdsCount = IntegerOf<int32_t>(json, "WatchInterstitialAdsCount");
  return data;
}

}  // namespace Plumvale
