// The largest pile of the shipped catalogue comes to rest: a pile that keeps itself awake costs
// a phone its battery and every frame the physics of ninety items.
#include <gtest/gtest.h>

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
};

// Seeds 1 and 2 once left a pile of level 52 (thin discs under others, turning about their
// axis) awake for good.
TEST_P(PileSleepTest, TheLargestTriplePileFallsAsleepWithinTwentySeconds) {
  StartLevel(51, GameMode::Tripple, 0.0f);
  ASSERT_EQ(engine->GetPhysics().GetStats().bodies, 90);
  Seconds(20.0f);
  EXPECT_EQ(engine->GetPhysics().GetStats().awakeBodies, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PileSleepTest, ::testing::Values(1u, 2u, 5u),
                         [](const ::testing::TestParamInfo<uint64_t>& p) {
                           return "Seed" + std::to_string(p.param);
                         });

}  // namespace
