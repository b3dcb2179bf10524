// Trigger volumes and ray casts against the real engine and Bullet.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Behaviour.h"
#include "host/Collider.h"
#include "host/Engine.h"
#include "host/Physics.h"
#include "host/PhysicsWorld.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"
#include "host/TriggerVolume.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/TempDir.h"

namespace {

using host::Vec3;

// Running frames of exactly this length gives one physics step a frame, on which the counts of
// stays below depend.
constexpr float STEP = host::Time::FIXED_STEP;

// Writes down every trigger stay with the frame it came in.
class StayRecorder : public host::Behaviour {
 public:
  struct Stay {
    int64_t frame;
    // Serves as an identity to compare with, so the collider has to outlive the comparison.
    host::Collider* collider;
  };
  void OnTriggerStay(host::Collider& other) override {
    stays.push_back({host::Time::FrameCount(), &other});
  }
  int Count(const host::Collider* c) const {
    int n = 0;
    for (const Stay& s : stays) n += s.collider == c ? 1 : 0;
    return n;
  }
  std::vector<Stay> stays;
};

// The three low bits of i choose the signs of x, y and z: i = 5 (binary 101) gives (half, -half,
// half).
std::vector<Vec3> CubePoints(float half) {
  std::vector<Vec3> points;
  for (int i = 0; i < 8; ++i) {
    points.emplace_back((i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half);
  }
  return points;
}

class PhysicsQueryTest : public ::testing::Test {
 protected:
  // No Rigidbody is added, so the box stays where it is put. Tests that cast rays tell the boxes
  // apart by name.
  host::Collider& StaticBox(const std::string& name, const Vec3& center, const Vec3& size,
                            int layer = 0, bool trigger = false) {
    host::SceneObject& o = host::CreateObject(name);
    o.GetTransform().SetPosition(center);
    o.SetLayer(layer);
    return o.AddComponent<host::BoxCollider>(
        host::BoxColliderDef{.size = size, .isTrigger = trigger});
  }

  // The top face lies at y = 0, so an item with a half height of 0.3 rests at y = 0.3.
  host::Collider& Floor() { return StaticBox("Floor", {0, -0.5f, 0}, {30, 1, 30}); }

  // A 0.6 m cube of 500 kg with a hull collider.
  host::Rigidbody& Item(const std::string& name, const Vec3& position,
                        host::RigidbodyDef def = {.mass = 500.0f, .drag = 0.5f}) {
    host::SceneObject& o = host::CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<host::MeshCollider>(host::MeshColliderDef{.points = CubePoints(0.3f)});
    return o.AddComponent<host::Rigidbody>(def);
  }

  // The recorder sits on the same object as the trigger volume, whose stays it writes down. It is
  // returned so that a test can read and clear them.
  StayRecorder& Volume(const Vec3& center, const Vec3& size) {
    host::SceneObject& o = host::CreateObject("Volume");
    o.GetTransform().SetPosition(center);
    o.AddComponent<host::TriggerVolume>(host::TriggerVolumeDef{.size = size});
    return o.AddComponent<StayRecorder>();
  }

  // Dereferenced without a check, so the body must come from Item, which adds a collider.
  static host::Collider& ColliderOf(host::Rigidbody& body) {
    return *body.GetObject().GetComponent<host::Collider>();
  }

  void Steps(int count) { engine_->RunFrames(count, STEP); }  // one fixed step a frame

  testing_support::TempDir dir_;
  std::unique_ptr<host::Engine> engine_ = std::make_unique<host::Engine>(
      host::EngineConfig{.dataDir = dir_.Path(), .seed = 3}, host::HeadlessBackends());
};

TEST_F(PhysicsQueryTest, AVolumeReportsARestingItemEveryStepUntilItLeaves) {
  Floor();
  StayRecorder& volume = Volume({0, 0.5f, 0}, {2, 1, 2});
  host::Rigidbody& inside = Item("Inside", {0, 0.6f, 0});
  host::Rigidbody& outside = Item("Outside", {4, 0.6f, 0});
  // Gives both items time to drop 0.3 m onto the floor and fall asleep; the assertion confirms it,
  // as the count below is meant to cover a sleeping body.
  Steps(100);
  ASSERT_TRUE(inside.IsSleeping());
  // Drops the stays from the fall, so that exactly the next 50 steps are counted.
  volume.stays.clear();
  Steps(50);
  ASSERT_EQ(volume.stays.size(), 50u);  // once a step, asleep or not, and nothing else
  for (size_t i = 0; i < volume.stays.size(); ++i) {
    EXPECT_EQ(volume.stays[i].collider, &ColliderOf(inside));
    if (i > 0) {
      // Consecutive frame numbers rule out a skipped step made up for by a double report.
      EXPECT_EQ(volume.stays[i].frame, volume.stays[i - 1].frame + 1);
    }
  }
  EXPECT_EQ(volume.Count(&ColliderOf(outside)), 0);
  // At x = -4 the cube is far outside the volume, which ends at x = -1. The list is cleared after
  // the move, so a single late report would fail the test.
  inside.GetTransform().SetPosition({-4, 0.6f, 0});
  volume.stays.clear();
  Steps(20);
  EXPECT_TRUE(volume.stays.empty());
}

TEST_F(PhysicsQueryTest, ATriggerKinematicItemPassesThroughARestingItemAndIsReported) {
  Floor();
  host::Rigidbody& resting = Item("Resting", {0, 0.3f, 0});
  Steps(60);
  ASSERT_TRUE(resting.IsSleeping());
  const Vec3 restingAt = resting.Position();
  // Created only after the settling steps, so the resting item's count starts at zero and must
  // match the 80 steps of the flight.
  StayRecorder& volume = Volume({0, 0.5f, 0}, {2, 1, 2});
  host::Rigidbody& flying = Item("Flying", {-4, 0.3f, 0});
  flying.SetIsKinematic(true);
  // As a trigger the flying item can pass through the resting one without pushing it, yet the
  // volume must still report it.
  ColliderOf(flying).SetIsTrigger(true);
  for (int i = 1; i <= 80; ++i) {
    // Moves 0.1 m a frame from x = -4 to 4 at the resting item's height, so the two cubes coincide
    // at i = 40.
    flying.MovePosition({-4.0f + 0.1f * i, 0.3f, 0});
    Steps(1);
  }
  EXPECT_NEAR(flying.Position().x, 4.0f, 1e-4f);
  EXPECT_EQ(resting.Position(), restingAt);  // never touched
  EXPECT_EQ(volume.Count(&ColliderOf(resting)), 80);
  // Inside while its 0.6 m cube overlaps the 2 m box: x in (-1.3, 1.3), 26 steps of 0.1 m.
  EXPECT_NEAR(volume.Count(&ColliderOf(flying)), 26, 1);
  // Within a step, colliders come in creation order.
  for (size_t i = 1; i < volume.stays.size(); ++i) {
    // Neighbouring entries with the same frame number are the two items seen in one step; the
    // resting one was created first.
    if (volume.stays[i].frame == volume.stays[i - 1].frame) {
      EXPECT_EQ(volume.stays[i - 1].collider, &ColliderOf(resting));
      EXPECT_EQ(volume.stays[i].collider, &ColliderOf(flying));
    }
  }
}

// A body crossing at 15 m/s moves 0.3 m a step: each step reports it exactly when, after the
// step, its cube overlaps the volume.
TEST_F(PhysicsQueryTest, AFastBodyIsReportedInTheStepsItOverlaps) {
  StayRecorder& volume = Volume({0, 0, 0}, {2, 2, 2});
  // Without gravity the body keeps to the x axis and cannot drop out of the volume on its way.
  host::Rigidbody& fast = Item("Fast", {-5, 0, 0}, {.mass = 500.0f, .useGravity = false});
  fast.SetVelocity({15, 0, 0});
  int reported = 0;
  for (int i = 0; i < 40; ++i) {
    const size_t before = volume.stays.size();
    Steps(1);
    // 1.3 is the volume's half width of 1 plus the cube's 0.3. Within 1 mm of that limit either
    // answer is accepted, because rounding may decide it.
    const bool overlaps = std::abs(fast.Position().x) < 1.3f - 1e-3f;
    const bool touches = std::abs(fast.Position().x) <= 1.3f + 1e-3f;
    const size_t got = volume.stays.size() - before;
    if (overlaps) {
      EXPECT_EQ(got, 1u) << "at x = " << fast.Position().x;
    } else if (!touches) {
      EXPECT_EQ(got, 0u) << "at x = " << fast.Position().x;
    }
    reported += static_cast<int>(got);
  }
  // 2.6 / 0.3 is about 8.7, so at least 8 steps must fall inside. This also shows that the loop
  // did not pass by never meeting an overlap.
  EXPECT_GE(reported, 8);  // 2.6 m of overlap at 0.3 m a step
}

TEST_F(PhysicsQueryTest, DisabledCollidersAndInactiveObjectsAreNotReported) {
  Floor();
  StayRecorder& volume = Volume({0, 0.5f, 0}, {4, 1, 2});
  // Both items start at their resting height inside the 4 m wide volume, so they count from the
  // very first step.
  host::Rigidbody& a = Item("A", {-1, 0.3f, 0});
  host::Rigidbody& b = Item("B", {1, 0.3f, 0});
  Steps(10);
  EXPECT_EQ(volume.Count(&ColliderOf(a)), 10);
  EXPECT_EQ(volume.Count(&ColliderOf(b)), 10);
  // Two ways of switching off are tried side by side: the collider alone, and the whole object.
  ColliderOf(a).SetEnabled(false);
  b.GetObject().SetActive(false);
  volume.stays.clear();
  Steps(10);
  EXPECT_TRUE(volume.stays.empty());
  ColliderOf(a).SetEnabled(true);
  b.GetObject().SetActive(true);
  Steps(10);
  // The list was last cleared before the ten silent steps, so a count of exactly 10 covers those
  // steps as well.
  EXPECT_EQ(volume.Count(&ColliderOf(a)), 10);
  EXPECT_EQ(volume.Count(&ColliderOf(b)), 10);
  // Here the volume is switched off while the items remain active inside it.
  volume.GetObject().GetComponent<host::TriggerVolume>()->SetEnabled(false);
  volume.stays.clear();
  Steps(5);
  EXPECT_TRUE(volume.stays.empty());
}

// Along +z from the origin: a trigger pane at z = 2 (layer 3), a box at z = 5 (layer 3) and a
// box at z = 10 (layer 5), each 1 m deep.
struct RayCase {
  std::string name;
  // Bit n stands for layer n, so 1u << 5 selects layer 5 alone.
  uint32_t layerMask;
  float maxDistance;
  host::QueryTriggers triggers;
  std::string hit;  // empty: nothing
  // Not read when no hit is expected.
  float distance;
};

class RaycastTest : public PhysicsQueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, FindsTheNearestColliderOfTheMaskWithinTheLength) {
  // With a depth of 1 m, the faces toward the origin lie at z = 1.5, 4.5 and 9.5, which are the
  // distances expected in the cases.
  StaticBox("Pane", {0, 0, 2}, {2, 2, 1}, 3, true);
  StaticBox("Near", {0, 0, 5}, {2, 2, 1}, 3);
  StaticBox("Far", {0, 0, 10}, {2, 2, 1}, 5);
  const RayCase& c = GetParam();
  const auto hit = host::Physics::Raycast(host::Ray{{0, 0, 0}, {0, 0, 1}}, c.maxDistance,
                                          c.layerMask, c.triggers);
  if (c.hit.empty()) {
    // The streamed name is evaluated only if the expectation fails, which is when there is a hit
    // to read it from.
    EXPECT_FALSE(hit.has_value()) << hit->collider->GetObject().Name();
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->GetObject().Name(), c.hit);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
  // The face that was hit looks back along the ray, which runs toward +z.
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

// Reaches of 9.4 and 9.6 bracket the far box's face at 9.5. A reach of 1.4 on layer 3 stops short
// of both the pane and the near box.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(RayCase{"AllLayersHitTheTrigger", host::Physics::ALL_LAYERS, 100,
                              host::QueryTriggers::Hit, "Pane", 1.5f},
                      RayCase{"IgnoredTriggers", host::Physics::ALL_LAYERS, 100,
                              host::QueryTriggers::Ignore, "Near", 4.5f},
                      RayCase{"FarLayerOnly", 1u << 5, 100, host::QueryTriggers::Hit, "Far", 9.5f},
                      RayCase{"FarLayerOutOfReach", 1u << 5, 9.4f, host::QueryTriggers::Hit, "", 0},
                      RayCase{"FarLayerJustInReach", 1u << 5, 9.6f, host::QueryTriggers::Hit, "Far",
                              9.5f},
                      RayCase{"NearOutOfReach", 1u << 3, 1.4f, host::QueryTriggers::Hit, "", 0},
                      RayCase{"EmptyLayer", 1u << 7, 100, host::QueryTriggers::Hit, "", 0},
                      RayCase{"Unlimited", 1u << 5, host::Physics::INFINITE_DISTANCE,
                              host::QueryTriggers::Hit, "Far", 9.5f}),
    [](const auto& test) { return test.param.name; });

TEST_F(PhysicsQueryTest, RaysSeeBodiesWhereTheStepLeftThemAndSkipWhatIsSwitchedOff) {
  Floor();
  host::Rigidbody& falling = Item("Falling", {0, 8, 0});
  // The item is still in the air here, so the ray has to find the body's current place and not the
  // one it was created at.
  Steps(20);
  const host::Ray down{{0, 20, 0}, {0, -1, 0}};
  auto hit = host::Physics::Raycast(down, 100, host::Physics::ALL_LAYERS);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &ColliderOf(falling));
  // The ray comes from above and meets the top face, 0.3 above the body's centre.
  EXPECT_NEAR(hit->point.y, falling.Position().y + 0.3f, 2e-3f);
  ColliderOf(falling).SetEnabled(false);
  hit = host::Physics::Raycast(down, 100, host::Physics::ALL_LAYERS);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->GetObject().Name(), "Floor");
  // Enabled again before the object is deactivated, so the second miss can come only from the
  // inactive object.
  ColliderOf(falling).SetEnabled(true);
  falling.GetObject().SetActive(false);
  hit = host::Physics::Raycast(down, 100, host::Physics::ALL_LAYERS);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->GetObject().Name(), "Floor");
}

TEST_F(PhysicsQueryTest, ARayStartingInsideAColliderDoesNotHitIt) {
  // The ray starts at the centre of this box and leaves through its face at z = 2, which must not
  // count as a hit either.
  StaticBox("Around", {0, 0, 0}, {4, 4, 4});
  StaticBox("Beyond", {0, 0, 6}, {2, 2, 2});
  const auto hit =
      host::Physics::Raycast(host::Ray{{0, 0, 0}, {0, 0, 1}}, 100, host::Physics::ALL_LAYERS);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->GetObject().Name(), "Beyond");
}

}  // namespace
