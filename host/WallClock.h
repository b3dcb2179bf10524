#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace host {

// Calendar fields of a moment in some time zone.
struct DateTime {
  int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;
  int dayOfYear = 1;        // 1..366
  int dayOfWeek = 4;        // 0 = Sunday
  int64_t unixSeconds = 0;  // the moment, UTC seconds since 1970
};

// The wall clock. Tests may fix the current moment and the local zone's offset.
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint Now();
  static int64_t UnixSeconds();
  static DateTime UtcNow();
  static DateTime LocalNow();
  static DateTime ToUtc(int64_t unixSeconds);
  static DateTime ToLocal(int64_t unixSeconds);

  // The moment of a local calendar time (seconds taken as 0), in the zone ToLocal uses.
  static int64_t LocalToUnixSeconds(int year, int month, int day, int hour, int minute);

  // Empty: the real clock / the system's zone.
  static void SetFixedNow(std::optional<TimePoint> now);
  // Moves the clock by `shift` from what it reads otherwise (fixed or real): a run started at
  // another moment, whose clock then runs on.
  static void SetShift(std::chrono::seconds shift);
  static void SetLocalOffsetMinutes(std::optional<int> minutes);
};

}  // namespace host
