#pragma once

#include <cstdint>

#include "services/TimeUtils.h"

namespace Brindle {
namespace Utility {

// The service layer's date helpers, under the names its senders and the country look-up use.
// Timestamps are 64-bit whole seconds since 1970-01-01 00:00 UTC (no 2038 wrap), as the save
// files' are; the present comes from the engine's wall clock.
class DateTimeUtil {
 public:
  using Date = Plumvale::TimeUtils::Date;

  static int64_t GetCurrentTimestamp() { return Plumvale::TimeUtils::CurrentTimestamp(); }
  // `date` taken as UTC, fraction truncated.
  static int64_t ParseToTimestamp(Date date) { return Plumvale::TimeUtils::ParseToTimestamp(date); }
  static Date GetEpochStartDate() { return Plumvale::TimeUtils::EpochStartDate(); }
  // dateToCompare − referenceDate.
  static Date::duration GetTimeSpanBetweedDates(Date referenceDate, Date dateToCompare) {
    return Plumvale::TimeUtils::TimeSpanBetweedDates(referenceDate, dateToCompare);
  }
  // date1 − date2 in seconds, to the millisecond.
  static double GetTimeElapsed(Date date1, Date date2) {
    return Plumvale::TimeUtils::SecondsBetweenDates(date1, date2);
  }
};

}  // namespace Utility
}  // namespace Brindle
