#pragma once

#include <chrono>
#include <cstdint>

namespace Plumvale {

// Unix timestamps (64-bit whole seconds since 1970-01-01 00:00:00 UTC, so nothing overflows in
// 2038) and day and second counts between dates. Dates are taken as they are, without a
// time-zone conversion. The present comes from the engine's wall clock, which tests can fix.
class TimeUtils {
 public:
  using Date = std::chrono::system_clock::time_point;

  static int64_t CurrentTimestamp();
  static Date EpochStartDate();
  // Fraction truncated.
  static int64_t ParseToTimestamp(Date date);
  // dateToCompare − referenceDate.
  static Date::duration TimeSpanBetweedDates(Date referenceDate, Date dateToCompare);
  // date1 − date2 in seconds, to the millisecond.
  static double SecondsBetweenDates(Date date1, Date date2);
  // |date1 − date2| ÷ 86400, whole days.
  static int64_t DaysBetweenTimeStamps(int64_t date1, int64_t date2);
  // Whole days of date1 − date2, truncated toward zero (negative when date1 is earlier).
  static int64_t DaysBetweenDateTimes(Date date1, Date date2);
  // The same calendar date at 00:00:00.
  static Date StripDate(Date dateTime);

  // Remembers the server's time and the local time it came at. Any thread.
  static void DidReceiveTimeStampFromServer(int64_t timeStamp);
  // The server's time now, from the last one received; 0 while none was.
  static int64_t ServerTimestamp();
  // Forgets the server's time (a new run in tests).
  static void ResetServerTime();
};

}  // namespace Plumvale
