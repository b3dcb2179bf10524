/*
 * Turns the local clock into year, day and second, stores claims in that form in the preferences,
 * and works out how much of a yield has grown back since. Comparisons stay within one calendar
 * day; any other day counts as fully refilled.
 */
#include "menu/HarvestTime.h"

#include <algorithm>

#include "host/PrefStore.h"
#include "host/WallClock.h"

HarvestMoment HarvestMoment::Now() {
  const host::DateTime local = host::WallClock::LocalNow();
  // 10:01:05 becomes 36000 + 60 + 5 = 36065.
  return HarvestMoment{.year = local.year,
                       .dayOfYear = local.dayOfYear,
                       .secondOfDay = local.hour * 3600 + local.minute * 60 + local.second};
}

HarvestClaim HarvestClaim::Load(const std::string& prefix) {
  return HarvestClaim{.time = host::Prefs::GetInt(prefix + "harvestLastTime", -1),
                      .day = host::Prefs::GetInt(prefix + "harvestLastTimeDay", -1),
                      .year = host::Prefs::GetInt(prefix + "harvestLastTimeYear", -1)};
}

void HarvestClaim::Store(const std::string& prefix, const HarvestMoment& at) {
  host::Prefs::SetInt(prefix + "harvestLastTimeDay", at.dayOfYear);
  host::Prefs::SetInt(prefix + "harvestLastTime", at.secondOfDay);
  host::Prefs::SetInt(prefix + "harvestLastTimeYear", at.year);
}

bool HarvestClaim::SameDayAs(const HarvestMoment& now) const {
  // A missing year takes the current one. A claim never stored still fails the test, because its
  // day of -1 matches no day of the year.
  const int32_t claimYear = year == -1 ? now.year : year;
  return day == now.dayOfYear && claimYear == now.year;
}

double HarvestClaim::RefillFraction(const HarvestMoment& now, double refillSeconds) const {
  if (!SameDayAs(now)) return 1.0;
  // With a claim at 36000, now at 37800 and a refill of 3600 s, 1800 / 3600 gives 0.5. A negative
  // elapsed time is clamped to 0.
  const double elapsed = static_cast<double>(now.secondOfDay) - static_cast<double>(time);
  if (elapsed >= refillSeconds) return 1.0;
  // No refill time at all: full at once, unless the clock went back.
  if (refillSeconds <= 0.0) return elapsed < 0.0 ? 0.0 : 1.0;
  return std::clamp(elapsed / refillSeconds, 0.0, 1.0);
}
