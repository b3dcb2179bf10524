#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace Brindle::Utility {

// Report keys and dates: 100-nanosecond ticks since 0001-01-01 00:00 UTC, the unit the data
// server files reports under.
class Ticks {
 public:
  static constexpr int64_t PER_SECOND = 10'000'000;
  static constexpr int64_t UNIX_EPOCH = 621'355'968'000'000'000;  // 1970-01-01 00:00 UTC

  // The engine's wall clock now (tests may fix it).
  static int64_t Now();
  // Whole seconds since 1970 (floored).
  static int64_t ToUnixSeconds(int64_t ticks);
  // "dd/MM/yyyy hh:mm:ss tt" in UTC on a 12-hour clock with AM or PM ("25/12/2026 02:05:09 PM").
  static std::string Format(int64_t ticks);

  // The steady clock (CLOCK_MONOTONIC) when the program was loaded: the start of the session
  // a crash report measures its time from. Readable from a signal handler.
  static const timespec& ProcessStart();
  // Seconds of real time since then.
  static double SecondsSinceProcessStart();
};

}  // namespace Brindle::Utility
