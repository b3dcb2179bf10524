/*
 * Checks the bend that lowers and shifts the world with distance from the camera, first as a pure
 * function of settings, point and camera, then as a component that becomes the current bend when
 * attached and stops being it once its object is destroyed.
 */
#include "host/CurvedWorld.h"

#include <gtest/gtest.h>

#include "host/Engine.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace {

using host::Vec3;

struct BendCase {
  const char* name;
  Vec3 flat;
  Vec3 camera;
  Vec3 bent;
};

class CurvedWorldBendTest : public ::testing::TestWithParam<BendCase> {};

// curvature 0.01: 10 units away the world drops by 0.5; sideways 0.002: 0.1 to +x; 5 units
// around the camera stay flat.
TEST_P(CurvedWorldBendTest, DropsWithTheSquareOfTheDistanceAlongZ) {
  const host::CurvedWorldDef def{.curvature = 0.01f, .sideCurvature = 0.002f, .flatDistance = 5.0f};
  const BendCase& c = GetParam();
  const Vec3 bent = host::CurvedWorld::Bend(def, c.flat, c.camera);
  EXPECT_NEAR(glm::distance(bent, c.bent), 0.0f, 1e-5f) << bent.x << " " << bent.y << " " << bent.z;
}

// The offset is half the curvature times the square of the z distance past the flat zone, on
// either side of the camera. In the last case that distance is 125 - 100 - 5 = 20, so the drop is
// 0.5 * 0.01 * 400 = 2 and the shift 0.5 * 0.002 * 400 = 0.4.
INSTANTIATE_TEST_SUITE_P(
    Points, CurvedWorldBendTest,
    ::testing::Values(BendCase{"InsideTheFlatZone", {0, 0, 3}, {0, 5, 0}, {0, 0, 3}},
                      BendCase{"TenPastIt", {1, 0, 15}, {0, 5, 0}, {1.1f, -0.5f, 15}},
                      BendCase{"BehindTheSame", {0, 2, -15}, {0, 5, 0}, {0.1f, 1.5f, -15}},
                      BendCase{"FollowsTheCamera", {0, 0, 125}, {0, 5, 100}, {0.4f, -2.0f, 125}}),
    testing_support::CaseName());

TEST(CurvedWorldTest, TheLastAttachedBendIsTheCurrentOne) {
  testing_support::TempDir dir;
  host::Engine engine{host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends()};
  EXPECT_EQ(host::CurvedWorld::Current(), nullptr);
  auto& bend = host::CreateObject("CurveController").AddComponent<host::CurvedWorld>();
  EXPECT_EQ(host::CurvedWorld::Current(), &bend);
  EXPECT_EQ(bend.BentPosition({0, 0, 10}, {0, 0, 0}), Vec3(0, -0.2f, 10));  // default curvature
  // A copy of the settings: clearing enabled here changes nothing until SetSettings hands it back.
  host::CurvedWorldDef off = bend.Settings();
  off.enabled = false;
  bend.SetSettings(off);
  EXPECT_EQ(bend.BentPosition({0, 0, 10}, {0, 0, 0}), Vec3(0, 0, 10));
  host::Destroy(bend.GetObject());
  // Current is read after a frame has run, so the test does not demand that Destroy clears it at
  // once.
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(host::CurvedWorld::Current(), nullptr);
}

}  // namespace
