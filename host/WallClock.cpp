/*
 * Reads the time and converts between Unix seconds and calendar fields. A fixed moment, a shift
 * and a local offset can override the system's answers; they are shared by the whole process and
 * guarded by one mutex. The current-time readers all go through Now, so they see the same
 * overrides, and both local conversions consult the same offset.
 */
#include "host/WallClock.h"

#include <ctime>
#include <mutex>

namespace host {
namespace {
std::mutex g_mutex;
std::optional<WallClock::TimePoint> g_fixedNow;
std::optional<int> g_localOffsetMinutes;
std::chrono::seconds g_shift{0};

// std::tm counts years from 1900 and months and days of the year from 0, hence the additions; its
// weekday already has Sunday as 0.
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
  return (g_fixedNow ? *g_fixedNow : std::chrono::system_clock::now()) + g_shift;
}

int64_t WallClock::UnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

DateTime WallClock::UtcNow() {
  return ToUtc(UnixSeconds());
}
DateTime WallClock::LocalNow() {
  return ToLocal(UnixSeconds());
}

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
    // The UTC fields of the moved moment are the local ones: second 0 with an offset of 120
    // minutes becomes 7200, read as 02:00. The true moment is then put back over the 7200.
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

int64_t WallClock::LocalToUnixSeconds(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  std::optional<int> offset;
  {
    std::lock_guard lock(g_mutex);
    offset = g_localOffsetMinutes;
  }
  // The inverse of ToLocal: 02:00 on 1 January 1970 reads as 7200 in UTC, less 120 * 60 gives 0.
  if (offset) return static_cast<int64_t>(timegm(&tm)) - static_cast<int64_t>(*offset) * 60;
  tm.tm_isdst = -1;  // the zone's own rule for that date
  return static_cast<int64_t>(std::mktime(&tm));
}

void WallClock::SetShift(std::chrono::seconds shift) {
  std::lock_guard lock(g_mutex);
  g_shift = shift;
}

void WallClock::SetLocalOffsetMinutes(std::optional<int> minutes) {
  std::lock_guard lock(g_mutex);
  g_localOffsetMinutes = minutes;
}

}  // namespace host
