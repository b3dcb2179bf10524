/*
 * Converts between the wall clock, ticks and readable dates, and measures session time on a
 * separate monotonic clock. The two must not be mixed: wall time can jump when the clock is set,
 * monotonic time cannot.
 */
#include "services/logs/Ticks.h"

#include <chrono>
#include <cstdio>

#include "host/WallClock.h"

namespace Brindle::Utility {
namespace {
const timespec g_processStart = [] {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}();
}  // namespace

int64_t Ticks::Now() {
  const auto sinceEpoch = host::WallClock::Now().time_since_epoch();
  return UNIX_EPOCH +
         std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}

int64_t Ticks::ToUnixSeconds(int64_t ticks) {
  const int64_t since = ticks - UNIX_EPOCH;
  // Division truncates towards zero, so negative values are rounded up in size first: one tick
  // before 1970 gives -1, not 0.
  return since >= 0 ? since / PER_SECOND : -((-since + PER_SECOND - 1) / PER_SECOND);
}

std::string Ticks::Format(int64_t ticks) {
  char buffer[32];
  const host::DateTime at = host::WallClock::ToUtc(ToUnixSeconds(ticks));
  const int hour12 = at.hour % 12 == 0 ? 12 : at.hour % 12;
  const int length =
      std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d %s", at.day, at.month,
                    at.year, hour12, at.minute, at.second, at.hour < 12 ? "AM" : "PM");
  return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

const timespec& Ticks::ProcessStart() {
  return g_processStart;
}

double Ticks::SecondsSinceProcessStart() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The nanosecond part may be negative and still adds up: from 5.9 s to 7.1 s is 2 - 0.8 = 1.2.
  return static_cast<double>(now.tv_sec - g_processStart.tv_sec) +
         static_cast<double>(now.tv_nsec - g_processStart.tv_nsec) / 1e9;
}

}  // namespace Brindle::Utility
