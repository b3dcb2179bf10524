// Rigid bodies and colliders against the real engine and Bullet: piles, forces, drag, kinematic
// moves, teleports, switches and determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/Collider.h"
#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Physics.h"
#include "host/PhysicsWorld.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"
#include "host/TriggerVolume.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace {

using host::Quat;
using host::Vec3;

constexpr float STEP = host::Time::FIXED_STEP;

// A pebble: 32 points on an ellipsoid (0.45 × 0.35 × 0.30 m), like the game's items.
std::vector<Vec3> PebblePoints() {
  std::vector<Vec3> points;
  const int count = 32;
  for (int i = 0; i < count; ++i) {
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / count;
    const float r = std::sqrt(1.0f - y * y);
    const float a = 2.39996323f * static_cast<float>(i);
    points.emplace_back(0.45f * r * std::cos(a), 0.35f * y, 0.30f * r * std::sin(a));
  }
  return points;
}

class PhysicsTest : public ::testing::Test {
 protected:
  host::SceneObject& StaticBox(const std::string& name, const Vec3& center, const Vec3& size) {
    host::SceneObject& o = host::CreateObject(name);
    o.GetTransform().SetPosition(center);
    o.AddComponent<host::BoxCollider>(host::BoxColliderDef{.size = size});
    return o;
  }

  // A floor whose top is y = 0, closed by walls around |x| <= half and |z| <= half.
  void WalledBox(float half, float wallHeight) {
    StaticBox("Floor", {0, -0.5f, 0}, {2 * half + 2, 1, 2 * half + 2});
    StaticBox("WallW", {-half - 0.5f, wallHeight / 2, 0}, {1, wallHeight, 2 * half + 2});
    StaticBox("WallE", {half + 0.5f, wallHeight / 2, 0}, {1, wallHeight, 2 * half + 2});
    StaticBox("WallS", {0, wallHeight / 2, -half - 0.5f}, {2 * half + 2, wallHeight, 1});
    StaticBox("WallN", {0, wallHeight / 2, half + 0.5f}, {2 * half + 2, wallHeight, 1});
  }

  host::Rigidbody& Item(const Vec3& position, const Quat& rotation = host::IdentityQuat(),
                        host::RigidbodyDef def = {.mass = 500.0f, .drag = 0.5f}) {
    host::SceneObject& o = host::CreateObject("Item");
    o.GetTransform().SetPositionAndRotation(position, rotation);
    o.AddComponent<host::MeshCollider>(host::MeshColliderDef{.points = PebblePoints()});
    return o.AddComponent<host::Rigidbody>(def);
  }

  // 60 items over a 5 × 4 grid, three layers, each turned its own way.
  std::vector<host::Rigidbody*> DropSixty() {
    std::vector<host::Rigidbody*> items;
    for (int i = 0; i < 60; ++i) {
      const int layer = i / 20, row = (i % 20) / 5, column = i % 5;
      const Vec3 p(-2.4f + 1.2f * column, 1.0f + 1.1f * layer, -1.8f + 1.2f * row);
      items.push_back(&Item(p, host::EulerDegrees(17.0f * i, 31.0f * i, 7.0f * i)));
    }
    return items;
  }

  // An item asleep on a floor whose top is y = 0.
  host::Rigidbody& ItemAsleepOnAFloor() {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    host::Rigidbody& item = Item({0, 0.5f, 0});
    Steps(200);
    EXPECT_TRUE(item.IsSleeping());
    return item;
  }

  void Steps(int count) { engine_->RunFrames(count, STEP); }  // one fixed step a frame

  testing_support::TempDir dir_;
  std::unique_ptr<host::Engine> engine_ = std::make_unique<host::Engine>(
      host::EngineConfig{.dataDir = dir_.Path(), .seed = 7}, host::HeadlessBackends());
};

TEST_F(PhysicsTest, SixtyItemsDroppedInAWalledBoxSettleOnItsFloor) {
  WalledBox(3.5f, 4.0f);
  std::vector<host::Rigidbody*> items = DropSixty();
  Steps(250);  // 5 s
  for (host::Rigidbody* item : items) {
    const host::Bounds b = item->GetObject().GetComponent<host::Collider>()->Bounds();
    SCOPED_TRACE(testing::Message()
                 << "item at " << b.center.x << ", " << b.center.y << ", " << b.center.z);
    EXPECT_GT(b.Min().y, -0.03f);  // on the floor, not in it
    EXPECT_GT(b.Min().x, -3.53f);
    EXPECT_LT(b.Max().x, 3.53f);
    EXPECT_GT(b.Min().z, -3.53f);
    EXPECT_LT(b.Max().z, 3.53f);
    EXPECT_LT(glm::length(item->Velocity()), 0.05f);
    EXPECT_LT(glm::length(item->AngularVelocity()), 0.1f);
  }
}

TEST_F(PhysicsTest, TheSameDropGivesTheSamePosesRunAfterRun) {
  auto run = [this] {
    WalledBox(3.5f, 4.0f);
    std::vector<host::Rigidbody*> items = DropSixty();
    Steps(120);
    std::vector<float> poses;
    for (host::Rigidbody* item : items) {
      const Vec3 p = item->Position();
      const Quat q = item->Rotation();
      poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return poses;
  };
  const std::vector<float> first = run();
  engine_.reset();
  engine_ = std::make_unique<host::Engine>(host::EngineConfig{.dataDir = dir_.Path(), .seed = 7},
                                           host::HeadlessBackends());
  const std::vector<float> second = run();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "value " << i;
}

struct ForceCase {
  const char* name;
  host::ForceMode mode;
  float amount;  // along x
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// A body of 500 kg in free space: one step of each mode changes the speed by 0.8 m/s; the
// next step only the drag acts (v / (1 + 0.5 · 0.02)).
TEST_P(ForceModeTest, OneStepChangesTheSpeedByPointEight) {
  host::Rigidbody& body =
      Item({0, 10, 0}, host::IdentityQuat(), {.mass = 500.0f, .drag = 0.5f, .useGravity = false});
  Steps(1);
  body.AddForce({GetParam().amount, 0, 0}, GetParam().mode);
  Steps(1);
  EXPECT_NEAR(body.Velocity().x, 0.8f, 1e-5f);
  EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-6f);
  Steps(1);
  EXPECT_NEAR(body.Velocity().x, 0.8f / (1.0f + 0.5f * STEP), 1e-5f);
  EXPECT_NEAR(body.Position().x, 0.8f * STEP + body.Velocity().x * STEP, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", host::ForceMode::Force, 20000.0f},
                      ForceCase{"Acceleration", host::ForceMode::Acceleration, 40.0f},
                      ForceCase{"Impulse", host::ForceMode::Impulse, 400.0f},
                      ForceCase{"VelocityChange", host::ForceMode::VelocityChange, 0.8f}),
    testing_support::CaseName());

TEST_F(PhysicsTest, ForcesAddUpOverAStepAndAreThenCleared) {
  host::Rigidbody& body =
      Item({0, 10, 0}, host::IdentityQuat(), {.mass = 500.0f, .useGravity = false});
  body.AddForce({10000, 0, 0});
  body.AddForce({10000, 0, 0});
  Steps(1);
  EXPECT_NEAR(body.Velocity().x, 0.8f, 1e-5f);
  Steps(3);
  EXPECT_NEAR(body.Velocity().x, 0.8f, 1e-5f);  // no drag, no new force
}

TEST_F(PhysicsTest, GravityPullsUsersOfGravityOnly) {
  host::Rigidbody& falling = Item({0, 10, 0}, host::IdentityQuat(), {.mass = 500.0f});
  host::Rigidbody& floating =
      Item({5, 10, 0}, host::IdentityQuat(), {.mass = 500.0f, .useGravity = false});
  EXPECT_EQ(host::Physics::Gravity(), Vec3(0, -9.81f, 0));
  Steps(50);  // 1 s
  EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f);
  EXPECT_EQ(floating.Position(), Vec3(5, 10, 0));
  host::Physics::SetGravity({0, 0, 0});
  EXPECT_EQ(host::Physics::Gravity(), Vec3(0.0f));
  Steps(5);
  EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f);
}

TEST_F(PhysicsTest, ATeleportedTransformMovesTheBodyThere) {
  StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
  host::Rigidbody& body = Item({0, 1, 0});
  Steps(250);
  ASSERT_TRUE(body.IsSleeping());
  body.GetTransform().SetPosition({4, 3, 0});
  Steps(1);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_NEAR(body.Position().x, 4.0f, 1e-4f);
  EXPECT_LT(body.Position().y, 3.0f);  // falling again from there
  Steps(150);
  EXPECT_NEAR(body.Position().x, 4.0f, 0.05f);
  EXPECT_LT(body.Position().y, 0.45f);
}

// The world learns of transforms written by game code on the objects above bodies and static
// colliders too: moving a parent moves what is below it, asleep or not.
TEST_F(PhysicsTest, MovingAParentTeleportsTheSleepingBodyBelowIt) {
  StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
  host::SceneObject& holder = host::CreateObject("Holder");
  host::Rigidbody& body = Item({0, 0.5f, 0});
  body.GetTransform().SetParent(&holder.GetTransform());
  Steps(200);
  ASSERT_TRUE(body.IsSleeping());
  const Vec3 rested = body.Position();
  holder.GetTransform().SetPosition({3, 2, 0});
  Steps(1);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_NEAR(body.Position().x, rested.x + 3.0f, 1e-4f);
  EXPECT_LT(body.Position().y, rested.y + 2.0f);  // falling from there
  Steps(150);
  EXPECT_NEAR(body.Position().y, rested.y, 0.03f);
}

TEST_F(PhysicsTest, AStaticColliderFollowsItsMovedParentAndWhatRestedOnItFalls) {
  host::SceneObject& holder = host::CreateObject("Holder");
  host::SceneObject& floor = StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
  floor.GetTransform().SetParent(&holder.GetTransform());
  host::Rigidbody& body = Item({0, 0.5f, 0});
  Steps(200);
  ASSERT_TRUE(body.IsSleeping());
  holder.GetTransform().SetPosition({0, -1, 0});
  Steps(100);
  EXPECT_NEAR(floor.GetComponent<host::Collider>()->Bounds().Max().y, -1.0f, 1e-4f);
  EXPECT_LT(body.Position().y, -0.5f);  // came to rest on the lowered floor
  EXPECT_GT(body.GetObject().GetComponent<host::Collider>()->Bounds().Min().y, -1.03f);
}

// Re-parented without keeping its world pose, a body goes where its new parent puts it.
TEST_F(PhysicsTest, ABodyReparentedWithoutItsWorldPoseGoesWithItsNewParent) {
  host::Rigidbody& body =
      Item({0, 10, 0}, host::IdentityQuat(), {.mass = 500.0f, .useGravity = false});
  Steps(5);
  host::SceneObject& holder = host::CreateObject("Holder");
  holder.GetTransform().SetPosition({5, 0, 0});
  body.GetTransform().SetParent(&holder.GetTransform(), false);
  Steps(1);
  EXPECT_NEAR(body.Position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(body.Position().y, 10.0f, 1e-4f);
}

TEST_F(PhysicsTest, AKinematicBodyFollowsMovesAndPushesWithoutBeingPushed) {
  StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
  host::Rigidbody& resting = Item({0, 0.4f, 0});
  Steps(100);
  const Vec3 start = resting.Position();
  host::Rigidbody& pusher = Item({-2, 0.3f, 0}, host::IdentityQuat(),
                                 {.mass = 500.0f, .drag = 0.5f, .isKinematic = true});
  for (int i = 1; i <= 40; ++i) {
    pusher.MovePosition({-2.0f + 0.05f * i, 0.3f, 0});
    Steps(1);
    ASSERT_NEAR(pusher.Position().x, -2.0f + 0.05f * i, 1e-5f);  // applied at the next step
  }
  EXPECT_NEAR(pusher.Position().y, 0.3f, 1e-6f);
  EXPECT_GT(resting.Position().x, start.x + 0.3f);  // pushed along +x
}

TEST_F(PhysicsTest, SwitchingToKinematicStopsTheBodyAndBackLetsItFall) {
  host::Rigidbody& body = Item({0, 10, 0});
  Steps(10);
  body.SetIsKinematic(true);
  Steps(1);
  const Vec3 held = body.Position();
  Steps(20);
  EXPECT_EQ(body.Position(), held);
  EXPECT_EQ(body.Velocity(), Vec3(0.0f));
  body.SetIsKinematic(false);
  Steps(10);
  EXPECT_LT(body.Position().y, held.y - 0.1f);
}

TEST_F(PhysicsTest, AnInactiveObjectLeavesTheSimulation) {
  host::Rigidbody& body = Item({0, 10, 0});
  Steps(5);
  EXPECT_EQ(engine_->GetPhysics().GetStats().bodies, 1);
  body.GetObject().SetActive(false);
  const Vec3 parked = body.Position();
  Steps(20);
  EXPECT_EQ(body.Position(), parked);
  EXPECT_EQ(engine_->GetPhysics().GetStats().bodies, 0);
  body.GetObject().SetActive(true);
  Steps(5);
  EXPECT_LT(body.Position().y, parked.y);
}

TEST_F(PhysicsTest, ItemsRestingOnARemovedFloorFall) {
  host::SceneObject& floor = StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
  host::Rigidbody& body = Item({0, 0.5f, 0});
  Steps(200);
  ASSERT_TRUE(body.IsSleeping());
  EXPECT_EQ(engine_->GetPhysics().GetStats().awakeBodies, 0);
  host::Destroy(floor);
  Steps(25);
  EXPECT_LT(body.Position().y, -0.5f);
}

TEST_F(PhysicsTest, SleepingBodiesWakeOnForceAndWakeUp) {
  StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
  host::Rigidbody& body = Item({0, 0.5f, 0});
  Steps(200);
  ASSERT_TRUE(body.IsSleeping());
  const int64_t skipped = engine_->GetPhysics().GetStats().stepsSkipped;
  Steps(10);
  EXPECT_EQ(engine_->GetPhysics().GetStats().stepsSkipped, skipped + 10);  // nothing to do
  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
  Steps(1);
  EXPECT_FALSE(body.IsSleeping());
  Steps(150);
  ASSERT_TRUE(body.IsSleeping());
  body.AddForce({0, 0, 20000});
  Steps(1);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_GT(body.Velocity().z, 0.5f);
}

// A block settling among sleeping neighbours a few centimetres off it is queried against what it
// touches: the broadphase pairs it with every neighbour (its tree widens the boxes), but the
// pairs whose boxes stay apart are looked at once, not at every step.
TEST_F(PhysicsTest, NeighboursThatDoNotTouchAreNotQueriedAtEveryStep) {
  StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
  std::vector<Vec3> cube;  // 0.4 m blocks: they land flat and stay where they land
  for (int i = 0; i < 8; ++i) {
    cube.emplace_back(i & 1 ? 0.2f : -0.2f, i & 2 ? 0.2f : -0.2f, i & 4 ? 0.2f : -0.2f);
  }
  const auto block = [&](const Vec3& at) -> host::Rigidbody& {
    host::SceneObject& o = host::CreateObject("Block");
    o.GetTransform().SetPosition(at);
    o.AddComponent<host::MeshCollider>(host::MeshColliderDef{.points = cube});
    return o.AddComponent<host::Rigidbody>(host::RigidbodyDef{.mass = 500.0f, .drag = 0.5f});
  };
  const float apart = 0.4f + 0.17f;  // centre to centre: 17 cm between the sides
  std::vector<host::Rigidbody*> ring;
  for (const Vec3& at :
       {Vec3(apart, 0.2f, 0), Vec3(-apart, 0.2f, 0), Vec3(0, 0.2f, apart), Vec3(0, 0.2f, -apart)}) {
    ring.push_back(&block(at));
  }
  Steps(200);
  for (const host::Rigidbody* neighbour : ring) ASSERT_TRUE(neighbour->IsSleeping());
  const int64_t before = engine_->GetPhysics().GetStats().contactQueries;
  host::Rigidbody& dropped = block({0, 0.5f, 0});
  int steps = 0;
  while (!dropped.IsSleeping() && steps < 300) {
    Steps(1);
    ++steps;
  }
  ASSERT_TRUE(dropped.IsSleeping());
  for (const host::Rigidbody* neighbour : ring) EXPECT_TRUE(neighbour->IsSleeping());
  EXPECT_GT(steps, 30);  // it fell and settled for a while among its neighbours
  // The floor at every step, each neighbour about once.
  const int64_t queries = engine_->GetPhysics().GetStats().contactQueries - before;
  EXPECT_LE(queries, steps + 2 * static_cast<int64_t>(ring.size()));
}

// The order in which a body and its colliders arrive does not matter, nor whether the
// collider sits on a child object.
struct AssemblyCase {
  std::string name;
  bool bodyFirst;
  bool colliderOnChild;
};

class AssemblyTest : public PhysicsTest, public ::testing::WithParamInterface<AssemblyCase> {};

TEST_P(AssemblyTest, TheBodyFallsOntoTheFloorWithItsCollider) {
  StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
  host::SceneObject& root = host::CreateObject("Body");
  root.GetTransform().SetPosition({0, 3, 0});
  host::SceneObject& holder =
      GetParam().colliderOnChild ? host::CreateObject("Shape", &root.GetTransform()) : root;
  host::Rigidbody* body = nullptr;
  if (GetParam().bodyFirst) body = &root.AddComponent<host::Rigidbody>();
  auto& box = holder.AddComponent<host::BoxCollider>(host::BoxColliderDef{.size = {1, 1, 1}});
  if (!GetParam().bodyFirst) body = &root.AddComponent<host::Rigidbody>();
  Steps(150);
  EXPECT_EQ(box.AttachedRigidbody(), body);
  EXPECT_NEAR(box.Bounds().Min().y, 0.0f, 0.02f);
  EXPECT_NEAR(root.GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_EQ(engine_->GetPhysics().GetStats().staticColliders, 1);  // the floor alone
}

INSTANTIATE_TEST_SUITE_P(Orders, AssemblyTest,
                         ::testing::Values(AssemblyCase{"BodyFirst", true, false},
                                           AssemblyCase{"ColliderFirst", false, false},
                                           AssemblyCase{"ChildCollider", true, true},
                                           AssemblyCase{"ChildColliderFirst", false, true}),
                         [](const auto& test) { return test.param.name; });

TEST_F(PhysicsTest, CollidersFollowTheObjectsScale) {
  host::SceneObject& box = StaticBox("Box", {1, 2, 3}, {1, 2, 1});
  box.GetTransform().SetLocalScale({2, 1, 3});
  const host::Bounds b = box.GetComponent<host::Collider>()->Bounds();
  EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.Size().x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.Size().y, 2.0f, 1e-4f);
  EXPECT_NEAR(b.Size().z, 3.0f, 1e-4f);
  host::Rigidbody& item = Item({0, 10, 0});
  item.GetTransform().SetLocalScale(Vec3(2.0f));
  host::Bounds points(PebblePoints()[0], Vec3(0.0f));
  for (const Vec3& p : PebblePoints()) points.Encapsulate(p);
  const host::Bounds hull = item.GetObject().GetComponent<host::Collider>()->Bounds();
  // The collision skin rounds the corners a little.
  EXPECT_NEAR(hull.Size().x, 2.0f * points.Size().x, 0.02f);
  EXPECT_NEAR(hull.Size().y, 2.0f * points.Size().y, 0.02f);
  EXPECT_NEAR(hull.Size().z, 2.0f * points.Size().z, 0.02f);
}

// An item resting on the floor and rescaled in one go rests on the floor at its new size: it
// neither stays sunk in it nor hangs on the contacts of its old size.
class RescaleTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(RescaleTest, AnItemRescaledOnTheFloorRestsOnItAtItsNewSize) {
  host::Rigidbody& item = ItemAsleepOnAFloor();
  const host::Collider& collider = *item.GetObject().GetComponent<host::Collider>();
  const Vec3 size = collider.Bounds().Size();
  item.GetTransform().SetLocalScale(Vec3(GetParam()));
  Steps(150);
  const host::Bounds b = collider.Bounds();
  EXPECT_NEAR(b.Min().y, 0.0f, 0.03f);
  EXPECT_NEAR(b.Size().x, size.x * GetParam(), 0.02f);
  EXPECT_LT(glm::length(item.Velocity()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RescaleTest, ::testing::Values(0.5f, 2.0f),
                         [](const auto& test) { return test.param < 1 ? "Half" : "Double"; });

// A scale that moves by less than a thousandth is no change for the physics: a resting item
// stays asleep with the shape it had. A larger change reshapes it and wakes it.
TEST_F(PhysicsTest, AScaleChangeBelowATolerancePassesTheShapeBy) {
  host::Rigidbody& item = ItemAsleepOnAFloor();
  const host::Collider& collider = *item.GetObject().GetComponent<host::Collider>();
  const Vec3 size = collider.Bounds().Size();
  for (int i = 1; i <= 5; ++i) {  // creeping up to 0.075 %, a step at a time
    item.GetTransform().SetLocalScale(Vec3(1.0f + 0.00015f * static_cast<float>(i)));
    Steps(1);
    EXPECT_TRUE(item.IsSleeping()) << "after " << i;
  }
  EXPECT_EQ(collider.Bounds().Size(), size);
  item.GetTransform().SetLocalScale(Vec3(1.01f));
  Steps(1);
  EXPECT_FALSE(item.IsSleeping());
  EXPECT_NEAR(collider.Bounds().Size().x, size.x * 1.01f, 1e-4f);
}

TEST_F(PhysicsTest, AMeshHullKeepsAtMostSixtyFourPoints) {
  auto mesh = std::make_shared<host::Mesh>();
  for (int i = 0; i < 600; ++i) {  // a fine ball of radius 0.5
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 600.0f;
    const float r = std::sqrt(1.0f - y * y);
    const float a = 2.39996323f * static_cast<float>(i);
    mesh->positions.emplace_back(0.5f * r * std::cos(a), 0.5f * y, 0.5f * r * std::sin(a));
  }
  mesh->positions.emplace_back(0, 0, 0);  // an inner point is never a corner
  host::SceneObject& o = host::CreateObject("Ball");
  auto& collider = o.AddComponent<host::MeshCollider>(host::MeshColliderDef{.mesh = mesh});
  EXPECT_LE(collider.HullPoints().size(), host::MeshCollider::MAX_HULL_POINTS);
  EXPECT_GE(collider.HullPoints().size(), 40u);
  const host::Bounds b = collider.Bounds();
  EXPECT_NEAR(b.Size().x, 1.0f, 0.06f);
  EXPECT_NEAR(b.Size().y, 1.0f, 0.06f);
  // The same mesh is reduced once and shared.
  auto& again = host::CreateObject("Ball2").AddComponent<host::MeshCollider>(
      host::MeshColliderDef{.mesh = mesh});
  EXPECT_EQ(again.HullPoints(), collider.HullPoints());
}

// ---- walls of the play area ----

// The play scene's board: a ground 40 × 4 × 60 whose top is y = 0 and thick side walls
// (4 × 40 × 60, standing on the ground's top) whose inner faces are x = ±FACE; each wall's
// collider is offset outwards from its object, as the scene builds them.
constexpr float FACE = 5.89f;

class WallTest : public PhysicsTest {
 protected:
  void Board() {
    StaticBox("Ground", {0, -2, 0}, {40, 4, 60});
    for (const float side : {-1.0f, 1.0f}) {
      host::SceneObject& wall = host::CreateObject(side < 0 ? "LeftWall" : "RightWall");
      wall.GetTransform().SetPosition({side * FACE, 20, 0});
      wall.AddComponent<host::BoxCollider>(
          host::BoxColliderDef{.size = {4, 40, 60}, .center = {side * 2, 0, 0}});
    }
  }

  // How far the item's collider reaches into either wall (m; 0 when clear of both).
  static float IntoWall(const host::Rigidbody& item) {
    const host::Bounds b = item.GetObject().GetComponent<host::Collider>()->Bounds();
    return std::max({0.0f, -FACE - b.Min().x, b.Max().x - FACE});
  }
};

// Items dropped with world gravity off for 0.2 s, then on, as a level starts: some centred
// right on a wall's face, overlapping it and each other.
TEST_F(WallTest, ItemsSpawnedOverlappingAWallAndEachOtherEndOutsideIt) {
  Board();
  std::vector<host::Rigidbody*> items;
  for (int i = 0; i < 48; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float x = side * (FACE - 0.25f * static_cast<float>(i / 2 % 4));  // 0 to 0.75 m in
    const Vec3 p(x, 0.6f + 0.5f * static_cast<float>(i / 8),
                 -1.5f + 0.5f * static_cast<float>(i % 8));
    host::Rigidbody& item = Item(p, host::EulerDegrees(23.0f * i, 41.0f * i, 11.0f * i));
    item.GetTransform().SetLocalScale(Vec3(1.5f));
    items.push_back(&item);
  }
  host::Physics::SetGravity({0, 0, 0});
  Steps(10);  // 0.2 s
  host::Physics::SetGravity({0, -9.81f, 0});
  Steps(300);  // 6 s
  for (host::Rigidbody* item : items) {
    SCOPED_TRACE(testing::Message() << "item at " << item->Position().x << ", "
                                    << item->Position().y << ", " << item->Position().z);
    EXPECT_LT(IntoWall(*item), 0.03f);
    EXPECT_GT(item->GetObject().GetComponent<host::Collider>()->Bounds().Min().y, -0.03f);
  }
}

// A row of items on the ground driven against a wall, two deep: the ones in front, pressed
// by all the others, stay out of it. Each wall, as its collider is offset its own way.
class WallPushTest : public WallTest, public ::testing::WithParamInterface<float> {};

TEST_P(WallPushTest, ItemsPushedAgainstAWallByOthersStayOutOfIt) {
  Board();
  const float side = GetParam();  // -1: the left wall, 1: the right one
  std::vector<host::Rigidbody*> items;
  for (int i = 0; i < 16; ++i) {
    const Vec3 p(side * (FACE - 0.5f - 1.0f * static_cast<float>(i % 8)),
                 0.5f + 0.9f * static_cast<float>(i / 8), 0.3f * static_cast<float>(i % 3));
    items.push_back(&Item(p, host::EulerDegrees(37.0f * i, 13.0f * i, 29.0f * i)));
  }
  for (int step = 0; step < 200; ++step) {  // 4 s, each item pushed by 2 g towards the wall
    for (host::Rigidbody* item : items) item->AddForce({side * 2.0f * 9.81f * 500.0f, 0, 0});
    Steps(1);
  }
  float nearest = INFINITY;  // of the items' gaps to the wall
  for (host::Rigidbody* item : items) {
    SCOPED_TRACE(testing::Message() << "item at " << item->Position().x << ", "
                                    << item->Position().y << ", " << item->Position().z);
    EXPECT_LT(IntoWall(*item), 0.03f);
    const host::Bounds b = item->GetObject().GetComponent<host::Collider>()->Bounds();
    nearest = std::min(nearest, FACE - std::abs(side < 0 ? b.Min().x : b.Max().x));
  }
  EXPECT_LT(nearest, 0.05f);  // the front ones do press on the wall
}

INSTANTIATE_TEST_SUITE_P(Walls, WallPushTest, ::testing::Values(-1.0f, 1.0f),
                         [](const auto& test) { return test.param < 0 ? "Left" : "Right"; });

// Points without a volume give no shape the contact tests can work with (no point at all
// crashed them): the collider is refused at once, and the world goes on with what it has.
struct FlatHullCase {
  std::string name;
  std::vector<Vec3> points;
};

void PrintTo(const FlatHullCase& c, std::ostream* os) {
  *os << c.name;
}

class DegenerateHullTest : public PhysicsTest,
                           public ::testing::WithParamInterface<FlatHullCase> {};

TEST_P(DegenerateHullTest, IsRefusedAndTheWorldGoesOn) {
  const std::vector<Vec3>& points = GetParam().points;
  EXPECT_FALSE(host::MeshCollider::EnclosesVolume(points));
  host::SceneObject& flat = host::CreateObject("Flat");
  flat.AddComponent<host::Rigidbody>(host::RigidbodyDef{.mass = 500.0f});
  try {
    flat.AddComponent<host::MeshCollider>(host::MeshColliderDef{.points = points});
    FAIL() << "accepted";
  } catch (const host::ArgumentError& e) {
    EXPECT_EQ(std::string(e.what()),
              "MeshCollider: " + std::to_string(points.size()) +
                  " points that enclose no volume (none, one point, a line or a flat set, or not "
                  "finite)");
  }
  EXPECT_EQ(flat.GetComponent<host::Collider>(), nullptr);
  // A trigger volume over the object and a real item: the step and its overlap tests run.
  host::SceneObject& volume = host::CreateObject("Volume");
  volume.AddComponent<host::TriggerVolume>(host::TriggerVolumeDef{.size = Vec3(4.0f)});
  StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
  host::Rigidbody& item = Item({0, 0.5f, 0});
  Steps(20);
  EXPECT_LT(item.Position().y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Points, DegenerateHullTest,
    ::testing::Values(
        FlatHullCase{"None", {}}, FlatHullCase{"OnePoint", {{0.1f, 0.2f, 0.3f}}},
        FlatHullCase{"OnePointMany", std::vector<Vec3>(40, Vec3(1e-7f))},
        FlatHullCase{"Line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0.5f, 0, 0}}},
        FlatHullCase{"Square", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0.5f, 0, 0.5f}}},
        FlatHullCase{"SlantedPlane", {{0, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 2, 1}, {2, 3, 1}}},
        FlatHullCase{"Triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        FlatHullCase{"NotFinite", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, NAN}}}),
    testing_support::CaseName());

TEST_F(PhysicsTest, ATinyOrThinHullStillHasAVolume) {
  const std::vector<Vec3> tetrahedron = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  EXPECT_TRUE(host::MeshCollider::EnclosesVolume(tetrahedron));
  std::vector<Vec3> tiny;
  for (const Vec3& p : tetrahedron) tiny.push_back(p * 1e-6f);
  EXPECT_TRUE(host::MeshCollider::EnclosesVolume(tiny));
  EXPECT_TRUE(host::MeshCollider::EnclosesVolume(  // a coin 1000 times wider than thick
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0.5f, 0.001f, 0.5f}}));
  EXPECT_NO_THROW(host::CreateObject("Tiny").AddComponent<host::MeshCollider>(
      host::MeshColliderDef{.points = tiny}));
}

}  // namespace
