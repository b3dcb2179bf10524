/*
 * Checks a seedable random generator: its raw 32-bit output against fixed numbers, its
 * repeatability, and the bounds and spread of its float and integer ranges. The spread tests draw
 * many values from a fixed seed, so they repeat the same draws on each run and do not fail by
 * chance now and then. Float ranges are allowed to reach both bounds, while integer ranges leave
 * out the upper one. The last test ties the shared generator to the running engine and its
 * configured seed.
 */
#include "host/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <vector>

#include "host/Engine.h"
#include "host/backends/Backends.h"
#include "support/CaseNames.h"
#include "support/EngineFixture.h"

namespace {

// Large enough for the tolerances used below. With three possible integers each is expected about
// 66667 times with a standard deviation near 211, so the 5 % margin of about 3333 leaves ample
// room.
constexpr int DRAWS = 200000;

TEST(RandomTest, SequenceIsTheReferenceGeneratorsForTheSeed) {
  // xoshiro128** seeded through SplitMix64, worked out independently of this code.
  host::Random one(1);
  EXPECT_EQ(one.NextU32(), 0x650941bau);
  EXPECT_EQ(one.NextU32(), 0x54d30301u);
  EXPECT_EQ(one.NextU32(), 0x25d2f321u);
  host::Random other(12345);
  EXPECT_EQ(other.NextU32(), 0x89f4befdu);
  EXPECT_EQ(other.NextU32(), 0x94e95a78u);
}

TEST(RandomTest, SameSeedRepeatsTheSequence) {
  host::Random a(2024);
  host::Random b(2024);
  host::Random c(2025);
  std::vector<float> first;
  int differences = 0;
  for (int i = 0; i < 1000; ++i) {
    const float v = a.Range(-3.0f, 3.0f);
    first.push_back(v);
    EXPECT_EQ(v, b.Range(-3.0f, 3.0f));
    // Two sequences may agree by chance at some step, so up to 9 equal draws in 1000 are
    // tolerated. `c` draws once per step like the others, which keeps the three in line.
    differences += v != c.Range(-3.0f, 3.0f) ? 1 : 0;
  }
  EXPECT_GT(differences, 990) << "another seed gives another sequence";
  // `a` is 1000 draws into its sequence here, so seeding has to replace its whole state.
  a.Seed(2024);
  for (float v : first) ASSERT_EQ(a.Range(-3.0f, 3.0f), v) << "seeding again starts over";
}

// The bounds may come in either order; one case runs from 10 to -10.
struct FloatRangeCase {
  float min;
  float max;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// its type.
void PrintTo(const FloatRangeCase& c, std::ostream* os) {
  *os << "from " << c.min << " to " << c.max;
}

class RandomFloatRangeTest : public ::testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomFloatRangeTest, ValuesStayWithinBothBounds) {
  const auto [a, b] = GetParam();
  const float lo = std::min(a, b);
  const float hi = std::max(a, b);
  host::Random random(77);
  float seenLo = std::numeric_limits<float>::max();
  float seenHi = std::numeric_limits<float>::lowest();
  for (int i = 0; i < DRAWS; ++i) {
    const float v = random.Range(a, b);
    ASSERT_GE(v, lo);
    ASSERT_LE(v, hi);
    seenLo = std::min(seenLo, v);
    seenHi = std::max(seenHi, v);
  }
  // Spread over the whole range: the extremes come within a few thousandths of it.
  const float slack = (hi - lo) * 0.001f;
  // For -5 to 5 the slack is 0.01, so some draw must be -4.99 or lower; about 200 draws are
  // expected in that strip. For 2.5 to 2.5 it is 0 and each draw must be exactly 2.5.
  EXPECT_LE(seenLo, lo + slack);
  EXPECT_GE(seenHi, hi - slack);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRangeTest,
                         ::testing::Values(FloatRangeCase{0.0f, 1.0f}, FloatRangeCase{-5.0f, 5.0f},
                                           FloatRangeCase{-1.0f, 0.1f},
                                           FloatRangeCase{1000.0f, 1000.5f},
                                           FloatRangeCase{2.5f, 2.5f},
                                           FloatRangeCase{10.0f, -10.0f}),
                         testing_support::PrintedName());

TEST(RandomTest, ValueCoversTheUnitInterval) {
  host::Random random(5);
  float seenLo = 1.0f;
  float seenHi = 0.0f;
  for (int i = 0; i < DRAWS; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    seenLo = std::min(seenLo, v);
    seenHi = std::max(seenHi, v);
  }
  // About 20 of the 200000 draws are expected below 1e-4, and as many near 1.
  EXPECT_LT(seenLo, 1e-4f);
  EXPECT_GT(seenHi, 1.0f - 1e-4f);
}

struct IntRangeCase {
  int32_t min;
  int32_t max;
  std::vector<int32_t> want;  // every value that can come out; empty: only check the bounds
};

void PrintTo(const IntRangeCase& c, std::ostream* os) {
  *os << "from " << c.min << " to " << c.max;
}

class RandomIntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

// The widest case spans 4294967295 values, a count that does not fit in a signed 32-bit
// difference.
TEST_P(RandomIntRangeTest, ValuesIncludeTheLowerBoundAndExcludeTheUpper) {
  const IntRangeCase c = GetParam();
  host::Random random(99);
  std::map<int32_t, int> seen;
  for (int i = 0; i < DRAWS; ++i) {
    const int32_t v = random.Range(c.min, c.max);
    // With `max` at or below `min` there is no half-open range to check, and `want` alone decides:
    // both 5 to 5 and 5 to 4 must give 5.
    if (c.max > c.min) {
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
    }
    // Counting is skipped for the full-range case, where the map would grow to nearly one entry
    // per draw.
    if (!c.want.empty()) ++seen[v];
  }
  if (c.want.empty()) return;
  std::vector<int32_t> values;
  for (const auto& [v, n] : seen) values.push_back(v);
  // The map iterates in ascending order, so `want` must be written that way. Equality catches a
  // value that never came up as well as one that should not have.
  EXPECT_EQ(values, c.want);
  // Uniform: each value within 5 % of its share.
  const double share = static_cast<double>(DRAWS) / static_cast<double>(c.want.size());
  for (const auto& [v, n] : seen) EXPECT_NEAR(n, share, share * 0.05) << v;
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         ::testing::Values(IntRangeCase{0, 3, {0, 1, 2}},
                                           IntRangeCase{-2, 2, {-2, -1, 0, 1}},
                                           IntRangeCase{0, 1, {0}},
                                           IntRangeCase{5, 5, {5}},  // empty range: min
                                           IntRangeCase{5, 4, {5}},
                                           IntRangeCase{std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max(),
                                                        {}}),
                         testing_support::PrintedName());

class RandomEngineTest : public testing_support::EngineTest {};

TEST_F(RandomEngineTest, SharedGeneratorIsTheEnginesSeededOne) {
  EXPECT_EQ(&host::Random::Shared(), &engine->Rng());
  std::array<uint32_t, 8> first{};
  for (auto& v : first) v = host::Random::Shared().NextU32();
  // Assigning the new engine directly would construct it while the old one was still alive, so the
  // old one is destroyed first.
  engine.reset();
  engine =
      std::make_unique<host::Engine>(Config(), host::HeadlessBackends());  // the same seed again
  for (uint32_t v : first) EXPECT_EQ(host::Random::Shared().NextU32(), v);
  host::Random reference(Config().seed);
  // This also shows that starting the engine draws nothing from the generator before the test
  // does.
  EXPECT_EQ(reference.NextU32(), first[0]);
}

}  // namespace
