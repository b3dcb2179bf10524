// Stepping a vibration pattern of waits and buzzes: which part a moment falls in, what is left
// of it, the loop back to the repeat index, the end of a pattern played once, and the patterns
// a device refuses.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/Errors.h"
#include "host/VibrationPattern.h"
#include "support/CaseNames.h"

namespace {

// One moment in a pattern and the part expected there. Parts alternate from a wait at index 0, so
// odd indexes are buzzes; remaining is the time in ms left in that part.
struct PartCase {
  std::string name;
  std::vector<int64_t> pattern;
  int32_t repeat;
  int64_t elapsed;              // ms
  std::optional<size_t> index;  // empty: over
  bool buzz;
  int64_t remaining;
};

void PrintTo(const PartCase& c, std::ostream* os) {
  *os << c.name;
}

class VibrationPatternTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(VibrationPatternTest, TellsThePartAMomentFallsIn) {
  const PartCase& c = GetParam();
  const host::VibrationPattern pattern(c.pattern, c.repeat);
  const auto part = pattern.At(c.elapsed);
  // This must be a fatal check: if only one side were empty, the comparisons below would read an
  // optional without a value.
  ASSERT_EQ(part.has_value(), c.index.has_value());
  if (!part) return;
  EXPECT_EQ(part->index, *c.index);
  EXPECT_EQ(part->buzz, c.buzz);
  EXPECT_EQ(part->remaining, c.remaining);
}

// {wait 100, buzz 200, wait 50, buzz 300}: 650 ms in all.
const std::vector<int64_t> P = {100, 200, 50, 300};

// The parts of P begin at 0, 100, 300 and 350, so 400 is 50 into the last buzz and leaves 250.
// After 650 the pattern goes on from the repeat index: with index 2 a loop lasts 50 + 300 = 350,
// so three loops and 20 ms more fall 20 into the wait of 50, leaving 30. A part of no length is
// stepped over, and a loop made up only of such parts ends the pattern instead of going round
// forever.
INSTANTIATE_TEST_SUITE_P(
    Moments, VibrationPatternTest,
    ::testing::Values(PartCase{"TheFirstWait", P, -1, 0, 0, false, 100},
                      PartCase{"TheFirstBuzzBegins", P, -1, 100, 1, true, 200},
                      PartCase{"InTheSecondBuzz", P, -1, 400, 3, true, 250},
                      PartCase{"OverWhenPlayedOnce", P, -1, 650, std::nullopt, false, 0},
                      PartCase{"LoopsBackToTheWholePattern", P, 0, 650 + 150, 1, true, 150},
                      PartCase{"LoopsBackToTheFirstBuzz", P, 1, 650 + 10, 1, true, 190},
                      PartCase{"LoopsAgainAndAgain", P, 2, 650 + 3 * 350 + 20, 2, false, 30},
                      PartCase{"ABuzzWithNoWaitBefore", {0, 40}, -1, 0, 1, true, 40},
                      PartCase{"ALoopOfNoLengthIsOver", {100, 0}, 1, 100, std::nullopt, false, 0},
                      PartCase{"AnEmptyPatternIsOver", {}, -1, 0, std::nullopt, false, 0}),
    testing_support::CaseName());

struct RefusedCase {
  std::string name;
  std::vector<int64_t> pattern;
  int32_t repeat;
  std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedPatternTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPatternTest, ThrowsWithTheReason) {
  const RefusedCase& c = GetParam();
  try {
    host::VibrationPattern pattern(c.pattern, c.repeat);
    // Reached only if the constructor accepts the pattern; without it, a missing throw would pass
    // unnoticed.
    FAIL() << "no error";
  } catch (const host::ArgumentError& e) {
    EXPECT_EQ(e.what(), c.message);
  }
}

// The repeat index may be -1, for playing once, or an index into the pattern. With four durations
// the last valid one is 3, so 4 and -2 are the nearest values refused. The message counts
// durations from 0, so the -5 is duration 1.
INSTANTIATE_TEST_SUITE_P(
    Patterns, RefusedPatternTest,
    ::testing::Values(RefusedCase{"RepeatPastTheEnd", P, 4,
                                  "The repeat index 4 is outside the pattern of 4 durations."},
                      RefusedCase{"RepeatBelowMinusOne", P, -2,
                                  "The repeat index -2 is outside the pattern of 4 durations."},
                      RefusedCase{"ANegativeDuration",
                                  {100, -5},
                                  -1,
                                  "The pattern's duration 1 is negative (-5 ms)."}),
    testing_support::CaseName());

}  // namespace
