// The plant field on the menu: a due chunk grows in a sweep when the player returns to the map,
// the harvest button counts the coins waiting, and a claim sweeps back over the field paying
// exactly the claim into the wallet.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "host/Button.h"
#include "host/WallClock.h"
#include "menu/CurveMenuCamera.h"
#include "menu/Harvest.h"
#include "menu/HarvestPage.h"
#include "menu/MainMenu.h"
#include "menu/MenuCurvePlant.h"
#include "menu/MenuCurvePlants.h"
#include "menu/MenuTestSupport.h"
#include "screens/CoinSystem.h"
#include "support/CaseNames.h"

namespace {

// 2026-06-15 10:00, local time of a zone at UTC.
constexpr int64_t MORNING = 1781517600;

// Runs the plant field on a fixed clock, so that coins which build up with time can be counted
// exactly. Some tests let a due chunk grow on arrival; the others store the first chunk as grown,
// give it a round yield and go straight to harvesting. A claim passes from the button through the
// page to a camera sweep that pays the wallet in parts, so those tests wait until both page and
// sweep are done.
class PlantFieldTest : public menu_test::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    fieldGrown = false;  // each test grows what it needs
    // Keeps local time independent of the time zone of the machine.
    host::WallClock::SetLocalOffsetMinutes(0);
    SetClock(MORNING);
  }
  void TearDown() override {
    MenuTest::TearDown();
    // The clock belongs to the whole process, so a time left fixed would carry over into the next
    // test.
    host::WallClock::SetFixedNow(std::nullopt);
    host::WallClock::SetLocalOffsetMinutes(std::nullopt);
  }
  static void SetClock(int64_t unixSeconds) {
    host::WallClock::SetFixedNow(host::WallClock::TimePoint(std::chrono::seconds(unixSeconds)));
  }
  static std::vector<PlantChunk>& Chunks() { return Menu()._plants->_plants; }
  static ::Harvest& Field() { return *Menu()._harvest; }
  static HarvestPage& Page() { return *Field()._harvestPage; }
  // The first chunk of the shipped field has grown and yields `coin` when never claimed.
  void BootWithFirstChunkGrown(int32_t coin) {
    // Written before the boot: at level 3 the first chunk, due at 2, would otherwise grow in a
    // sweep, while the second, due at 6, stays out of it.
    host::Prefs::SetInt("DaisiesIsGrowed", 1);
    BootMap(40, 3);
    Chunks()[0].RewardCoinInHour = coin;
    // The yield was changed after the menu had come up, so the field has to count again.
    Field().refresh2();
  }
};

TEST_F(PlantFieldTest, ADueChunkGrowsInASweepAndOpensTheMapAtTheEnd) {
  // Level 8 reached: the first two chunks (due at 2 and 6) are due; one grows per visit.
  BootMap(40, 8);
  PlantChunk& first = Chunks()[0];
  ASSERT_FALSE(Menu().CanPlay) << "the map waits for the growth";
  float farthest = 0.0f;
  for (int frame = 0; !Menu().CanPlay; ++frame) {
    // Makes a growth that never finishes fail the test instead of hanging it.
    ASSERT_LT(frame, 600) << "the growth never ends";
    // Keeps the farthest point seen, since the camera goes on moving after the loop has ended.
    farthest = std::max(farthest, MapCamera().Z());
    bool allShown = true;
    for (const MenuCurvePlant* plant : first.Plants) allShown &= plant->_flower->ActiveSelf();
    ASSERT_FALSE(allShown && !first.IsGrowed()) << "bloomed before it was stored";
    Frames(1);
  }
  EXPECT_TRUE(first.IsGrowed());
  EXPECT_FALSE(Chunks()[1].IsGrowed()) << "the next chunk waits for the next visit";
  EXPECT_EQ(first.Plants.size(), size_t{PlantChunk::PLANTS_PER_CHUNK});
  for (const MenuCurvePlant* plant : first.Plants) EXPECT_TRUE(plant->_flower->ActiveSelf());
  for (const host::SceneObject* hive : first.AdditionalObjects) EXPECT_TRUE(hive->ActiveSelf());
  EXPECT_GT(farthest, CurveMenuCamera::LEVEL_LENGTH * first.forMenuStart + 1.0f)
      << "the camera sweeps over the chunk";
  // The glide outlasts the blooms by a second and ends at the chunk's end.
  ASSERT_TRUE(RunUntil([] { return !MapCamera().isLerping; }));
  EXPECT_NEAR(MapCamera().Z(), CurveMenuCamera::LEVEL_LENGTH * first.forMenuEnd, 0.01f);
  EXPECT_FALSE(Field().isLock);
  // A chunk that was never claimed offers its full hourly yield at once, without an hour's wait.
  EXPECT_EQ(Field()._currentCoin, first.RewardCoinInHour);
}

struct SweepCase {
  std::string name;
  int32_t coin;
  std::vector<int32_t> payments;  // the wallet's gains, in order
};

class HarvestSweepTest : public PlantFieldTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(HarvestSweepTest, PaysTheClaimInFlightsAndTheRestAtTheEnd) {
  const SweepCase& c = GetParam();
  BootWithFirstChunkGrown(c.coin);
  Press(*Field()._harvestButton);
  ASSERT_TRUE(Page().IsShown());
  EXPECT_EQ(TextOf(Page().TotalCoinText), std::to_string(c.coin));
  const int32_t before = Coins();
  Press(Page(), "Claim");
  std::vector<int32_t> payments;
  int32_t last = Coins();
  ASSERT_TRUE(RunUntil([&] {
    // Notes the change in the wallet since the last look. Two payments between two looks would
    // appear as one larger number and fail the comparison.
    if (Coins() != last) payments.push_back(Coins() - last);
    last = Coins();
    return !Page().IsShown() && !Menu().IsHarvesting();
  }));
  EXPECT_EQ(payments, c.payments);
  EXPECT_EQ(Coins(), before + c.coin);
  EXPECT_EQ(Field()._currentCoin, 0) << "claimed a moment ago";
  EXPECT_NEAR(MapCamera().Z(), CurveMenuCamera::LEVEL_LENGTH * 3, 0.01f) << "back at level 4";
}

// 123 coins go out in five flights of 123 / 5 = 24, which makes 120, and the remaining 3 follow at
// the end. 250 divides evenly into five times 50, so no sixth payment appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, HarvestSweepTest,
    ::testing::Values(SweepCase{"RemainderAtTheEnd", 123, {24, 24, 24, 24, 24, 3}},
                      SweepCase{"NoRemainder", 250, {50, 50, 50, 50, 50}}),
    testing_support::CaseName());

struct OpenCase {
  std::string name;
  int32_t coin;
  bool opens;
};

class HarvestPageOpenTest : public PlantFieldTest,
                            public ::testing::WithParamInterface<OpenCase> {};

TEST_P(HarvestPageOpenTest, OpensFromTwoCoins) {
  BootWithFirstChunkGrown(GetParam().coin);
  Press(*Field()._harvestButton);
  EXPECT_EQ(Page().IsShown(), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Cases, HarvestPageOpenTest,
                         ::testing::Values(OpenCase{"OneCoin", 1, false},
                                           OpenCase{"TwoCoins", 2, true}),
                         testing_support::CaseName());

TEST_F(PlantFieldTest, TheOpenPageFollowsTheCountAndAnHourAfterAClaimTheYieldIsBack) {
  BootWithFirstChunkGrown(100);
  Press(*Field()._harvestButton);
  Press(Page(), "Claim");
  ASSERT_TRUE(RunUntil([] { return !Menu().IsHarvesting() && !Page().IsShown(); }));
  // The yield refills evenly after a claim: 1800 of 3600 seconds bring 100 * 1800 / 3600 = 50
  // coins.
  SetClock(MORNING + 1800);  // half the refill time
  Field().refresh2();
  EXPECT_EQ(TextOf(Field()._coinText), "50");
  Press(*Field()._harvestButton);
  ASSERT_TRUE(Page().IsShown());
  SetClock(MORNING + 3600);
  // Nothing calls refresh2 this time: the open page must pick up the count from the field's own
  // periodic refresh. The wall clock stands still while these seconds run, so the result is
  // exactly 100.
  Seconds(::Harvest::REFRESH_SECONDS + 0.5f);
  EXPECT_EQ(TextOf(Page().TotalCoinText), "100") << "the page shows the new count";
}

TEST_F(PlantFieldTest, NoGrownChunkLocksTheButton) {
  // Level 1 lies below the first chunk's due level of 2, so nothing grows and nothing can be
  // harvested.
  BootMap(40, 1);
  EXPECT_TRUE(Field().isLock);
  EXPECT_TRUE(Field()._lockObj->ActiveSelf());
  EXPECT_FALSE(Field()._readyObj->ActiveSelf());
  EXPECT_FALSE(Field()._harvestButton->Interactable());
}

}  // namespace

namespace {

TEST_F(PlantFieldTest, TheCloseButtonAndEscapeLeaveTheCoinsWaiting) {
  BootWithFirstChunkGrown(100);
  const int32_t coins = Coins();
  Press(*Field()._harvestButton);
  Press(Page(), "Close");
  EXPECT_FALSE(Page().IsShown());
  Press(*Field()._harvestButton);
  ASSERT_TRUE(Page().IsShown());
  Pointer().TapKey(host::Key::Escape);
  PlayPointer();
  EXPECT_FALSE(Page().IsShown());
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(Field()._currentCoin, 100) << "nothing was claimed";
  // The default of -1 coming back means that no claim time was stored for the chunk.
  EXPECT_EQ(host::Prefs::GetInt("DaisiesharvestLastTime", -1), -1);
}

}  // namespace
