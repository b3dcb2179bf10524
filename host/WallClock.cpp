#include "host/WallClock.h"

#include <ctime>
#include <mutex>

namespace host {
namespace {
std::mutex g_mutex;
std::optional<WallClock::TimePoint> g_fixedNow;
std::optional<int> g_localOffsetMinutes;

DateTime FromTm(const std::tm& tm, int64_t unixSeconds) {
  DateTime d;
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  d.dayOfYear = tm.tm_yday + 1;
  d.dayOfWeek = tm.tm_wday;
  d.unixSeconds = unixSeconds;
  return d;
}
}  // namespace

WallClock::TimePoint WallClock::Now() {
  std::lock_guard lock(g_mutex);
  return g_fixedNow ? *g_fixedNow : std::chrono::system_clock::now();
}

int64_t WallClock::UnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

DateTime WallClock::UtcNow() { return ToUtc(UnixSeconds()); }
DateTime WallClock::LocalNow() { return ToLocal(UnixSeconds()); }

DateTime WallClock::ToUtc(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return FromTm(tm, unixSeconds);
}

DateTime WallClock::ToLocal(int64_t unixSeconds) {
  std::optional<int> offset;
  {
    std::lock_guard lock(g_mutex);
    offset = g_localOffsetMinutes;
  }
  if (offset) {
    DateTime d = ToUtc(unixSeconds + static_cast<int64_t>(*offset) * 60);
    d.unixSeconds = unixSeconds;
    return d;
  }
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return FromTm(tm, unixSeconds);
}

void WallClock::SetFixedNow(std::optional<TimePoint> now) {
  std::lock_guard lock(g_mutex);
  g_fixedNow = now;
}

void WallClock::SetLocalOffsetMinutes(std::optional<int> minutes) {
  std::lock_guard lock(g_mutex);
  g_localOffsetMinutes = minutes;
}

}  // namespace host
