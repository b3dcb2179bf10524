/*
 * Drives the wall clock through its three static overrides: a fixed moment, a local offset in
 * minutes and a shift. The fixed moment replaces the system clock, the shift is added to it, and
 * the offset changes the calendar fields of local time but not the moment they stand for. The
 * overrides outlive a test, so the fixture clears them all after each one.
 */
#include "host/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>

#include "support/CaseNames.h"

namespace {

using host::DateTime;
using host::WallClock;

constexpr int64_t LEAP_DAY_AFTERNOON = 1709214330;  // 2024-02-29 13:45:30 UTC, a Thursday

WallClock::TimePoint At(int64_t unixSeconds) {
  return WallClock::TimePoint(std::chrono::seconds(unixSeconds));
}

class WallClockTest : public ::testing::Test {
 protected:
  // An override left set would change what later tests in the same process read from the clock.
  void TearDown() override {
    WallClock::SetFixedNow(std::nullopt);
    WallClock::SetLocalOffsetMinutes(std::nullopt);
    WallClock::SetShift(std::chrono::seconds(0));
  }
};

TEST_F(WallClockTest, AShiftMovesTheClockAndALocalTimeReadsBackAsItself) {
  WallClock::SetLocalOffsetMinutes(90);
  const int64_t start = WallClock::LocalToUnixSeconds(2024, 2, 29, 13, 45);
  // At 90 minutes east, 13:45 local is 12:15 UTC, which is 90 minutes and 30 seconds before the
  // 13:45:30 of the constant.
  EXPECT_EQ(start, LEAP_DAY_AFTERNOON - 30 - 90 * 60);
  WallClock::SetFixedNow(At(1000));
  // The shift makes up the distance from the fixed 1000 to the start, so the clock reads 1000 +
  // (start - 1000) = start. Moving the fixed moment to 1060 then moves the reading by the same 60
  // seconds.
  WallClock::SetShift(std::chrono::seconds(start - 1000));
  const DateTime local = WallClock::LocalNow();
  EXPECT_EQ(local.day, 29);
  EXPECT_EQ(local.hour, 13);
  EXPECT_EQ(local.minute, 45);
  WallClock::SetFixedNow(At(1060));  // a minute later, the shifted clock runs on
  EXPECT_EQ(WallClock::LocalNow().minute, 46);
}

TEST_F(WallClockTest, FixedMomentIsWhatTheClockReads) {
  WallClock::SetFixedNow(At(LEAP_DAY_AFTERNOON));
  EXPECT_EQ(WallClock::Now(), At(LEAP_DAY_AFTERNOON));
  EXPECT_EQ(WallClock::UnixSeconds(), LEAP_DAY_AFTERNOON);
  const DateTime utc = WallClock::UtcNow();
  EXPECT_EQ(utc.year, 2024);
  EXPECT_EQ(utc.month, 2);
  EXPECT_EQ(utc.day, 29);
  EXPECT_EQ(utc.hour, 13);
  EXPECT_EQ(utc.minute, 45);
  EXPECT_EQ(utc.second, 30);
  // Days of the year count from 1, so 29 February is 31 + 29 = 60. Days of the week count from
  // Sunday as 0, so Thursday is 4.
  EXPECT_EQ(utc.dayOfYear, 60);
  EXPECT_EQ(utc.dayOfWeek, 4);
  EXPECT_EQ(utc.unixSeconds, LEAP_DAY_AFTERNOON);
}

TEST_F(WallClockTest, ClearingTheFixedMomentReadsTheRealClock) {
  // A moment far from the present is set first, so that a clear that did nothing would fail the
  // bounds below.
  WallClock::SetFixedNow(At(0));
  WallClock::SetFixedNow(std::nullopt);
  const auto before = std::chrono::system_clock::now();
  const auto now = WallClock::Now();
  const auto after = std::chrono::system_clock::now();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

struct OffsetCase {
  int64_t unixSeconds;
  int offsetMinutes;
  DateTime want;  // unixSeconds of `want` is the moment itself, in UTC
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
  *os << "offset " << c.offsetMinutes << " min";
}

class WallClockOffsetTest : public WallClockTest,
                            public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(WallClockOffsetTest, LocalTimeIsUtcShiftedByTheOffset) {
  const OffsetCase c = GetParam();
  WallClock::SetFixedNow(At(c.unixSeconds));
  WallClock::SetLocalOffsetMinutes(c.offsetMinutes);
  // The local time of the clock and the conversion of a given moment must agree, so both go
  // through the same checks.
  for (const DateTime& local : {WallClock::LocalNow(), WallClock::ToLocal(c.unixSeconds)}) {
    EXPECT_EQ(local.year, c.want.year);
    EXPECT_EQ(local.month, c.want.month);
    EXPECT_EQ(local.day, c.want.day);
    EXPECT_EQ(local.hour, c.want.hour);
    EXPECT_EQ(local.minute, c.want.minute);
    EXPECT_EQ(local.second, c.want.second);
    EXPECT_EQ(local.dayOfYear, c.want.dayOfYear);
    EXPECT_EQ(local.dayOfWeek, c.want.dayOfWeek);
    // Compared with the case's own moment, so the last field of want is not read and the rows
    // leave it at 0.
    EXPECT_EQ(local.unixSeconds, c.unixSeconds) << "the moment stays the same";
  }
  EXPECT_EQ(WallClock::UtcNow().unixSeconds, c.unixSeconds);
}

// The last two rows cross midnight, so the offset has to carry into the day, month and year: 20:00
// plus 660 minutes is 07:00 the next day, and 02:30 minus 330 minutes is 21:00 the day before.
INSTANTIATE_TEST_SUITE_P(
    Offsets, WallClockOffsetTest,
    ::testing::Values(OffsetCase{LEAP_DAY_AFTERNOON, 0, {2024, 2, 29, 13, 45, 30, 60, 4, 0}},
                      OffsetCase{LEAP_DAY_AFTERNOON, 180, {2024, 2, 29, 16, 45, 30, 60, 4, 0}},
                      OffsetCase{LEAP_DAY_AFTERNOON, -300, {2024, 2, 29, 8, 45, 30, 60, 4, 0}},
                      // 2023-12-31 20:00 UTC is already New Year's Day eleven hours east.
                      OffsetCase{1704052800, 660, {2024, 1, 1, 7, 0, 0, 1, 1, 0}},
                      // 2024-03-01 02:30 UTC is still the leap day five and a half hours west.
                      OffsetCase{1709260200, -330, {2024, 2, 29, 21, 0, 0, 60, 4, 0}}),
    testing_support::PrintedName());

TEST_F(WallClockTest, ToUtcReadsAnyMoment) {
  const DateTime epoch = WallClock::ToUtc(0);
  EXPECT_EQ(epoch.year, 1970);
  EXPECT_EQ(epoch.month, 1);
  EXPECT_EQ(epoch.day, 1);
  EXPECT_EQ(epoch.dayOfWeek, 4);
  // Four hours after 20:00 on 31 December is midnight, the first second of the new year. No fixed
  // moment is needed, since the conversion takes the moment as an argument.
  const DateTime newYear = WallClock::ToUtc(1704052800 + 4 * 3600);
  EXPECT_EQ(newYear.year, 2024);
  EXPECT_EQ(newYear.dayOfYear, 1);
  EXPECT_EQ(newYear.hour, 0);
}

}  // namespace
