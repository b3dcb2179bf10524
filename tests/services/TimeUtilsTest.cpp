/*
 * Checks day counts, date conversions and the server clock, which carries a received server time
 * forward by the local time passed since. FixedClock pins the wall clock, so tests that depend on
 * the current time give exact numbers. The received time outlives a single test, so
 * ServerTimestampTest resets it on both sides of each one.
 */
#include "services/TimeUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "host/WallClock.h"
#include "support/CaseNames.h"

namespace {

using namespace std::chrono;
using Plumvale::TimeUtils;

// Fixes the wall clock at `unixSeconds` while it lives.
class FixedClock {
 public:
  explicit FixedClock(int64_t unixSeconds) { Set(unixSeconds); }
  // The fixed time is shared by the whole program, so two FixedClocks must not overlap: the first
  // to go would release the clock for both.
  ~FixedClock() { host::WallClock::SetFixedNow(std::nullopt); }
  void Set(int64_t unixSeconds) {
    host::WallClock::SetFixedNow(host::WallClock::TimePoint(seconds(unixSeconds)));
  }
};

struct DaysCase {
  std::string name;
  int64_t date1, date2;
  int64_t want;
};
class DaysBetweenTimeStampsTest : public ::testing::TestWithParam<DaysCase> {};

TEST_P(DaysBetweenTimeStampsTest, CountsWholeDaysWhicheverComesFirst) {
  EXPECT_EQ(TimeUtils::DaysBetweenTimeStamps(GetParam().date1, GetParam().date2), GetParam().want);
}

// A day counts only once all 86400 seconds have passed, so 86399 gives 0. In Beyond2038 the LL
// suffix makes the sum 64-bit; as int, 2147483647 + 259200 would overflow.
INSTANTIATE_TEST_SUITE_P(Cases, DaysBetweenTimeStampsTest,
                         ::testing::Values(DaysCase{"OneSecondShortOfADay", 1000, 1000 + 86399, 0},
                                           DaysCase{"ExactlyADay", 1000, 1000 + 86400, 1},
                                           DaysCase{"ExactlyADayReversed", 1000 + 86400, 1000, 1},
                                           DaysCase{"Same", 5, 5, 0},
                                           DaysCase{"Beyond2038", 2'147'483'647,
                                                    2'147'483'647LL + 3 * 86400, 3}),
                         testing_support::CaseName());

class ServerTimestampTest : public ::testing::Test {
 protected:
  void SetUp() override { TimeUtils::ResetServerTime(); }
  void TearDown() override { TimeUtils::ResetServerTime(); }
};

TEST_F(ServerTimestampTest, IsZeroBeforeAnyServerTimeArrives) {
  FixedClock clock(1'700'000'000);
  EXPECT_EQ(TimeUtils::ServerTimestamp(), 0);
}

TEST_F(ServerTimestampTest, RunsOnFromTheReceivedTimeAtTheLocalPace) {
  FixedClock clock(400);
  TimeUtils::DidReceiveTimeStampFromServer(1000);
  EXPECT_EQ(TimeUtils::ServerTimestamp(), 1000);
  clock.Set(460);
  // The server was 600 s ahead when its time arrived, so local 460 reads as 1060.
  EXPECT_EQ(TimeUtils::ServerTimestamp(), 1000 + (460 - 400));
}

// All values lie above 2147483647, the 32-bit limit. The server is 100 s ahead, and ten local
// seconds later it still is.
TEST_F(ServerTimestampTest, KeepsSixtyFourBitsPast2038) {
  FixedClock clock(4'102'444'800);  // 2100-01-01
  TimeUtils::DidReceiveTimeStampFromServer(4'102'444'900);
  clock.Set(4'102'444'810);
  EXPECT_EQ(TimeUtils::CurrentTimestamp(), 4'102'444'810);
  EXPECT_EQ(TimeUtils::ServerTimestamp(), 4'102'444'910);
}

TEST(TimeUtilsTest, DatesToTimestampsAndSpans) {
  // This is 23:00:01.5 on a leap day: the 1500 ms carry one second over and leave half a second
  // for the truncation check.
  const TimeUtils::Date date = sys_days(year(2024) / 2 / 29) + hours(23) + milliseconds(1500);
  EXPECT_EQ(TimeUtils::ParseToTimestamp(TimeUtils::EpochStartDate()), 0);
  EXPECT_EQ(TimeUtils::ParseToTimestamp(date), 1709247601);  // fraction truncated
  EXPECT_EQ(TimeUtils::StripDate(date), sys_days(year(2024) / 2 / 29));
  EXPECT_DOUBLE_EQ(TimeUtils::SecondsBetweenDates(date, date - milliseconds(2250)), 2.25);
  EXPECT_EQ(TimeUtils::TimeSpanBetweedDates(date, date + hours(1)), hours(1));
}

// The sign follows the order, first date minus second, unlike DaysBetweenTimeStamps. 47 hours are
// about 1.96 days, giving 1 one way and -1 the other, where rounding down would give -2.
TEST(TimeUtilsTest, DaysBetweenDateTimesTruncatesTowardZero) {
  const TimeUtils::Date start = sys_days(year(2024) / 1 / 1);
  EXPECT_EQ(TimeUtils::DaysBetweenDateTimes(start + hours(47), start), 1);
  EXPECT_EQ(TimeUtils::DaysBetweenDateTimes(start, start + hours(47)), -1);
  EXPECT_EQ(TimeUtils::DaysBetweenDateTimes(start, start + hours(23)), 0);
}

TEST(TimeUtilsTest, TheCurrentTimestampComesFromTheWallClock) {
  FixedClock clock(3'000'000'000);
  EXPECT_EQ(TimeUtils::CurrentTimestamp(), 3'000'000'000);
}

}  // namespace
