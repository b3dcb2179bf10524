/*
 * Does arithmetic on Unix seconds and dates, and estimates the server's clock. The estimate needs
 * a call to DidReceiveTimeStampFromServer first: it stores the server's time beside the local time
 * of receipt, and ServerTimestamp adds the local time passed since. A mutex guards that pair; the
 * date functions keep no state.
 */
#include "services/TimeUtils.h"

#include <mutex>

#include "host/WallClock.h"

namespace Plumvale {
namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;

// The pair is written and read together, so a reader never mixes two receipts.
std::mutex g_serverTimeLock;
int64_t g_ServerTimeStamp = 0;              // under g_serverTimeLock
int64_t g_ServerTimeStampReceivedTime = 0;  // under g_serverTimeLock; 0: nothing received

}  // namespace

int64_t TimeUtils::CurrentTimestamp() {
  return ParseToTimestamp(host::WallClock::Now());
}

TimeUtils::Date TimeUtils::EpochStartDate() {
  return Date{};
}

int64_t TimeUtils::ParseToTimestamp(Date date) {
  return std::chrono::duration_cast<std::chrono::seconds>(date - EpochStartDate()).count();
}

TimeUtils::Date::duration TimeUtils::TimeSpanBetweedDates(Date referenceDate, Date dateToCompare) {
  return dateToCompare - referenceDate;
}

double TimeUtils::SecondsBetweenDates(Date date1, Date date2) {
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::duration<double, std::milli>>(date1 - date2);
  return milliseconds.count() / 1000.0;
}

int64_t TimeUtils::DaysBetweenTimeStamps(int64_t date1, int64_t date2) {
  const int64_t difference = date1 > date2 ? date1 - date2 : date2 - date1;
  // Integer division drops the started day: 172799 seconds, one short of two days, give 1.
  return difference / SECONDS_PER_DAY;
}

int64_t TimeUtils::DaysBetweenDateTimes(Date date1, Date date2) {
  return std::chrono::duration_cast<std::chrono::days>(date1 - date2).count();
}

TimeUtils::Date TimeUtils::StripDate(Date dateTime) {
  // Unlike duration_cast, floor rounds down before 1970 too: one second before the epoch gives
  // 1969-12-31 00:00:00, not 1970-01-01.
  return std::chrono::floor<std::chrono::days>(dateTime);
}

void TimeUtils::DidReceiveTimeStampFromServer(int64_t timeStamp) {
  const int64_t now = CurrentTimestamp();
  std::lock_guard lock(g_serverTimeLock);
  g_ServerTimeStamp = timeStamp;
  g_ServerTimeStampReceivedTime = now;
}

int64_t TimeUtils::ServerTimestamp() {
  int64_t received = 0;
  int64_t server = 0;
  {
    std::lock_guard lock(g_serverTimeLock);
    received = g_ServerTimeStampReceivedTime;
    server = g_ServerTimeStamp;
  }
  if (received == 0) return 0;
  // With server time 1000 received at local 900 and a local time of 960 now, this gives 960 + 1000
  // - 900 = 1060.
  return CurrentTimestamp() + server - received;
}

void TimeUtils::ResetServerTime() {
  std::lock_guard lock(g_serverTimeLock);
  g_ServerTimeStamp = 0;
  g_ServerTimeStampReceivedTime = 0;
}

}  // namespace Plumvale
