// A large pile of shipped kinds comes to rest: a pile that keeps itself awake costs a phone its
// battery and every frame the physics of ninety items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "GameTestSupport.h"
#include "host/PhysicsWorld.h"

namespace {

class PileSleepTest : public game_test::GameTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  host::EngineConfig Config() const override {
    return host::EngineConfig{.dataDir = dataDir.Path(), .seed = GetParam()};
  }

  // The thirty kinds in mode Tripple, ninety items, of the largest level the catalogue once
  // held: more than any shipped level holds now, thin discs among them.
  GamePlay& StartNinetyItemPile() {
    LevelDataBase::Level level;
    level.Name = "Level 1";
    level.TrippleItems = {"key",    "top",      "apple",  "emerald",  "heart",      "lifebuoy",
                          "brick",  "eggplant", "rocket", "teddy",    "yoyo",       "amethyst",
                          "star",   "cherry",   "pawn",   "cupcake",  "pear",       "moon",
                          "hammer", "shield",   "bow",    "icecream", "watermelon", "drum",
                          "lemon",  "broccoli", "peach",  "car",      "sapphire",   "donut"};
    level.Items = level.TrippleItems;
    UseCatalogue({level});
    return StartLevel(0, GameMode::Tripple, 0.0f);
  }
};

// Seeds 1 and 2 once left such a pile (thin discs under others, turning about their axis)
// awake for good.
TEST_P(PileSleepTest, ANinetyItemPileFallsAsleepWithinTwentySeconds) {
  StartNinetyItemPile();
  ASSERT_EQ(engine->GetPhysics().GetStats().bodies, 90);
  Seconds(20.0f);
  EXPECT_EQ(engine->GetPhysics().GetStats().awakeBodies, 0);
}

// Bodies sleep one by one: taking an item off a sleeping pile wakes what it held up and what
// they knock, not every item that touches another, so the steps that follow cost what moves.
TEST_P(PileSleepTest, TakingAnItemOffASleepingPileWakesOnlyItsNeighbourhood) {
  GamePlay& session = StartNinetyItemPile();
  Seconds(20.0f);
  ASSERT_EQ(engine->GetPhysics().GetStats().awakeBodies, 0);
  Item* top = nullptr;  // one a player sees, so one lying on others
  for (Item* item : Items()) {
    if (ItemUnder(ScreenOf(item->GetPos())) == item) top = item;
  }
  ASSERT_NE(top, nullptr);
  session.TapOnItem(top);
  int32_t most = 0;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    most = std::max(most, engine->GetPhysics().GetStats().awakeBodies);
  }
  EXPECT_GT(most, 0);
  EXPECT_LT(most, 25);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PileSleepTest, ::testing::Values(1u, 2u, 5u),
                         [](const ::testing::TestParamInfo<uint64_t>& p) {
                           return "Seed" + std::to_string(p.param);
                         });

}  // namespace
