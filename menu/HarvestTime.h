#pragma once

#include <cstdint>
#include <string>

// A moment of the local calendar, as the plant field's yield counts it.
struct HarvestMoment {
  int32_t year = 1970;
  int32_t dayOfYear = 1;    // 1..366
  int32_t secondOfDay = 0;  // whole seconds since local midnight

  // The engine's wall clock, in the local zone.
  static HarvestMoment Now();
};

// The last claim stored under a key prefix (a chunk's name, or none for the whole field):
// prefix + "harvestLastTime" (seconds since midnight), + "harvestLastTimeDay" (day of the
// year) and + "harvestLastTimeYear"; -1 where absent. The year came later than the other two:
// a claim stored without it reads as made in the year of the visit.
struct HarvestClaim {
  int32_t time = -1;
  int32_t day = -1;
  int32_t year = -1;

  static HarvestClaim Load(const std::string& prefix);
  static void Store(const std::string& prefix, const HarvestMoment& at);

  bool Never() const { return time == -1 && day == -1; }
  // On the calendar day of `now`; another year is another day.
  bool SameDayAs(const HarvestMoment& now) const;
  // The share of a yield that has grown back by `now`, which refills linearly over
  // `refillSeconds` after the claim and in full on another day: 0 to 1. A clock set back
  // before the claim gives 0.
  double RefillFraction(const HarvestMoment& now, double refillSeconds) const;
};
