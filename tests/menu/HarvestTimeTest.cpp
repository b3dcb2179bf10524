// A grown chunk's yield over the local calendar: full before the first claim and on another
// day, refilling linearly over the refill time after a claim on the same day.
#include <gtest/gtest.h>

#include "host/PrefStore.h"
#include "menu/HarvestTime.h"
#include "menu/MenuCurvePlants.h"
#include "support/CaseNames.h"
#include "support/EngineFixture.h"

namespace {

constexpr int32_t HOUR = 3600;

// The two aggregates list their parts in opposite orders: a claim is time, day, year, a moment is
// year, day, time. Times are seconds since midnight.
struct YieldCase {
  std::string name;
  bool grown;
  HarvestClaim claim;  // stored under the chunk's name; -1: absent
  HarvestMoment now;
  int32_t reward;
  int32_t want;
};

class HarvestYieldTest : public testing_support::EngineTest,
                         public ::testing::WithParamInterface<YieldCase> {};

TEST_P(HarvestYieldTest, PaysTheShareGrownBack) {
  const YieldCase& c = GetParam();
  PlantChunk chunk;
  // The name is the prefix of the stored keys, so it has to match the "Field" in the keys written
  // below.
  chunk.Name = "Field";
  chunk.RewardCoinInHour = c.reward;
  if (c.grown) chunk.SetIsGrowed(1);
  // The claim is written straight to the preferences, part by part, so that a case can leave out
  // one part, such as the year.
  if (c.claim.time >= 0) host::Prefs::SetInt("FieldharvestLastTime", c.claim.time);
  if (c.claim.day >= 0) host::Prefs::SetInt("FieldharvestLastTimeDay", c.claim.day);
  if (c.claim.year >= 0) host::Prefs::SetInt("FieldharvestLastTimeYear", c.claim.year);
  EXPECT_EQ(chunk.GetCoin(c.now, HOUR), c.want);
}

// On the same day the yield is reward * elapsed / refill time: 80 * 1800 / 3600 = 40. Halves round
// to the even number, so 2.5 gives 2 and 3.5 gives 4. A clock set back pays 0, and 3601 s stays
// capped at 80. Another day pays in full even two minutes after the claim, as does the same day
// number in another year.
INSTANTIATE_TEST_SUITE_P(
    Cases, HarvestYieldTest,
    ::testing::Values(
        YieldCase{"NotGrown", false, {}, {2026, 100, 10 * HOUR}, 80, 0},
        YieldCase{"GrownNeverClaimed", true, {}, {2026, 100, 10 * HOUR}, 80, 80},
        YieldCase{
            "MidnightBetween", true, {23 * HOUR + 59 * 60, 100, 2026}, {2026, 101, 60}, 80, 80},
        YieldCase{"HalfAnHourOfAnHour",
                  true,
                  {10 * HOUR, 100, 2026},
                  {2026, 100, 10 * HOUR + 1800},
                  80,
                  40},
        YieldCase{
            "HalfDownToEven", true, {10 * HOUR, 100, 2026}, {2026, 100, 10 * HOUR + 1800}, 5, 2},
        YieldCase{
            "HalfUpToEven", true, {10 * HOUR, 100, 2026}, {2026, 100, 10 * HOUR + 1800}, 7, 4},
        YieldCase{
            "ClockSetBackTheSameDay", true, {10 * HOUR, 100, 2026}, {2026, 100, 9 * HOUR}, 80, 0},
        YieldCase{
            "RefillTimeOver", true, {10 * HOUR, 100, 2026}, {2026, 100, 11 * HOUR + 1}, 80, 80},
        YieldCase{"AYearLaterTheSameDay",
                  true,
                  {10 * HOUR, 100, 2025},
                  {2026, 100, 10 * HOUR + 1800},
                  80,
                  80},
        YieldCase{"NoYearStoredReadsAsThisYear",
                  true,
                  {10 * HOUR, 100, -1},
                  {2026, 100, 10 * HOUR + 1800},
                  80,
                  40}),
    testing_support::CaseName());

class HarvestClaimTest : public testing_support::EngineTest {};

TEST_F(HarvestClaimTest, OnlyAGrownChunkStoresItsClaimWithTheYear) {
  PlantChunk grown;
  grown.Name = "Grown";
  grown.SetIsGrowed(1);
  PlantChunk bare;
  bare.Name = "Bare";
  const HarvestMoment at{2026, 359, 12 * HOUR};
  // Both chunks get the same call; the growth flag is the only thing that decides whether anything
  // is stored.
  grown.SetHarvestTime(at);
  bare.SetHarvestTime(at);
  EXPECT_EQ(grown.HarvestLastTime(), 12 * HOUR);
  EXPECT_EQ(grown.HarvestLastTimeDay(), 359);
  // The year is read by its full key, which pins the name under which saved claims are found
  // again.
  EXPECT_EQ(host::Prefs::GetInt("GrownharvestLastTimeYear", -1), 2026);
  // -1 is what the getters return for a claim that was never stored.
  EXPECT_EQ(bare.HarvestLastTime(), -1);
  EXPECT_EQ(bare.HarvestLastTimeDay(), -1);
}

}  // namespace
