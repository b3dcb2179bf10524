// The hull and box contact of the Bullet backend in a Bullet collision world, against Bullet's
// own convex algorithm on the same pair: a hull over a box face touches with its whole patch of
// corners as deep as Bullet finds it, everything else is Bullet's query, and a pair that barely
// moved keeps its contacts.
#include "host/backends/bullet/ConvexContact.h"

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/Math.h"
#include "host/backends/bullet/HullShape.h"

namespace {

using host::Vec3;
using host::bullet::ConvexContact;

constexpr float SKIN = 0.02f;    // m, of the hull and of the box, as the backend makes them
constexpr float DEPTH = 0.005f;  // m, how far the hull reaches into what it touches

struct Contact {
  btVector3 normal;    // from the first object added towards the second
  float distance;      // m, < 0: overlapping
  btVector3 onFirst;   // the point on the first object, in its own frame
  btVector3 atFirst;   // that point, world space
  btVector3 atSecond;  // the point on the second object, world space
};

// Two objects in a collision world whose hull and box pairs meet through ConvexContact, or
// through Bullet's own algorithm.
class ContactWorld {
 public:
  explicit ContactWorld(bool ours) {
    if (ours) {
      create_.solver = &penetration_;
      create_.Register(dispatcher_);
    }
  }

  // The first object added is the first of the pair.
  btCollisionObject& Add(btCollisionShape& shape, const btTransform& pose) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&shape);
    object->setWorldTransform(pose);
    world_.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                              btBroadphaseProxy::AllFilter);
    objects_.push_back(std::move(object));
    return *objects_.back();
  }

  void Move(btCollisionObject& object, const btTransform& pose) {
    object.setWorldTransform(pose);
    world_.updateSingleAabb(&object);
  }

  std::vector<Contact> Run() {
    world_.performDiscreteCollisionDetection();
    std::vector<Contact> contacts;
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
      const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(m);
      const bool firstIsA = manifold.getBody0() == objects_[0].get();
      for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& p = manifold.getContactPoint(i);
        // Bullet's normal is on B, towards A.
        contacts.push_back(
            {.normal = firstIsA ? -p.m_normalWorldOnB : p.m_normalWorldOnB,
             .distance = p.getDistance(),
             .onFirst = firstIsA ? p.m_localPointA : p.m_localPointB,
             .atFirst = firstIsA ? p.getPositionWorldOnA() : p.getPositionWorldOnB(),
             .atSecond = firstIsA ? p.getPositionWorldOnB() : p.getPositionWorldOnA()});
      }
    }
    return contacts;
  }

 private:
  static btDefaultCollisionConstructionInfo Pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_customCollisionAlgorithmMaxElementSize = sizeof(ConvexContact);
    return info;
  }

  btDefaultCollisionConfiguration configuration_{Pools()};
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btGjkEpaPenetrationDepthSolver penetration_;
  ConvexContact::CreateFunc create_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

// A 0.5 m cube hull, pulled in by its skin as the backend makes it.
std::unique_ptr<btConvexHullShape> CubeHull() {
  std::vector<Vec3> cube;
  for (int i = 0; i < 8; ++i) {
    cube.emplace_back(i & 1 ? 0.25f : -0.25f, i & 2 ? 0.25f : -0.25f, i & 4 ? 0.25f : -0.25f);
  }
  auto shape = std::make_unique<btConvexHullShape>();
  host::bullet::HullShape(cube).Shape(Vec3(1.0f), SKIN, *shape);
  return shape;
}

// A 4 × 1 × 4 m slab, its skin inside its faces.
std::unique_ptr<btBoxShape> Slab() {
  auto box = std::make_unique<btBoxShape>(btVector3(2.0f, 0.5f, 2.0f));
  box->setMargin(SKIN);
  return box;
}

// Where the hull, turned by `turn`, reaches `depth` into the slab's face with outward normal
// `up` (slab frame) at `along` on the face.
btTransform Over(const btTransform& slab, const btConvexShape& hull, const btVector3& up,
                 float halfThickness, const btQuaternion& turn, const btVector3& along,
                 float depth) {
  const btVector3 upWorld = slab.getBasis() * up;
  btTransform pose(slab.getRotation() * turn, btVector3(0, 0, 0));
  const btVector3 lowest =
      pose(hull.localGetSupportingVertex(pose.getBasis().transpose() * -upWorld));
  const btVector3 face = slab(up * halfThickness + along);
  pose.setOrigin(face - upWorld * (lowest.dot(upWorld) + depth));
  return pose;
}

struct FaceCase {
  std::string name;
  bool hullFirst;         // added first, so it is the pair's first object
  btQuaternion slabTurn;  // of the slab
  btVector3 up;           // the face's outward normal, slab frame
  float halfThickness;    // of the slab along `up`
  btQuaternion hullTurn;  // of the hull, relative to the slab
  size_t corners;         // that dip into the face
};

class ConvexContactFaceTest : public ::testing::TestWithParam<FaceCase> {};

// Every corner that dips into the face is a contact, as deep as Bullet's own query finds the
// pair, along the face's normal, from the face to the corner.
TEST_P(ConvexContactFaceTest, AHullOverABoxFaceTouchesWithEveryCornerInIt) {
  const FaceCase& c = GetParam();
  const auto hull = CubeHull();
  const auto slab = Slab();
  const btTransform slabPose(c.slabTurn, btVector3(0.3f, -0.2f, 0.1f));
  const btTransform hullPose =
      Over(slabPose, *hull, c.up, c.halfThickness, c.hullTurn, btVector3(0, 0, 0), DEPTH);
  std::vector<Contact> found[2];
  for (const bool ours : {false, true}) {
    ContactWorld world(ours);
    if (c.hullFirst) {
      world.Add(*hull, hullPose);
      world.Add(*slab, slabPose);
    } else {
      world.Add(*slab, slabPose);
      world.Add(*hull, hullPose);
    }
    found[ours] = world.Run();
  }
  const std::vector<Contact>& bullet = found[0];
  const std::vector<Contact>& ours = found[1];
  ASSERT_EQ(bullet.size(), 1u);
  ASSERT_EQ(ours.size(), c.corners);
  const btVector3 faceNormal = (slabPose.getBasis() * c.up) * (c.hullFirst ? -1.0f : 1.0f);
  EXPECT_NEAR(bullet[0].normal.dot(faceNormal), 1.0f, 1e-4f);
  const btVector3 up = slabPose.getBasis() * c.up;
  const btVector3 face = slabPose(c.up * c.halfThickness);
  float deepest = 0.0f;
  for (const Contact& contact : ours) {
    EXPECT_NEAR(contact.normal.dot(faceNormal), 1.0f, 1e-6f);
    const btVector3& onSlab = c.hullFirst ? contact.atSecond : contact.atFirst;
    const btVector3& onHull = c.hullFirst ? contact.atFirst : contact.atSecond;
    EXPECT_NEAR((onSlab - face).dot(up), 0.0f, 1e-5f);                // on the face
    EXPECT_NEAR((onHull - onSlab).dot(up), contact.distance, 1e-5f);  // at the corner
    deepest = std::min(deepest, contact.distance);
  }
  EXPECT_NEAR(deepest, -DEPTH, 1e-4f);
  EXPECT_NEAR(deepest, bullet[0].distance, 1e-4f);
}

const btQuaternion LEVEL = btQuaternion::getIdentity();
const btQuaternion TILTED(btVector3(0.3f, 0.0f, 1.0f).normalized(), 0.2f);

INSTANTIATE_TEST_SUITE_P(
    Faces, ConvexContactFaceTest,
    ::testing::Values(
        FaceCase{"OnTheTopBoxFirst", false, LEVEL, btVector3(0, 1, 0), 0.5f, LEVEL, 4},
        FaceCase{"OnTheTopHullFirst", true, LEVEL, btVector3(0, 1, 0), 0.5f, LEVEL, 4},
        FaceCase{"OnATurnedBox", false, btQuaternion(btVector3(0, 0, 1), 0.5f), btVector3(0, 1, 0),
                 0.5f, LEVEL, 4},
        FaceCase{"AgainstASide", true, LEVEL, btVector3(1, 0, 0), 2.0f, LEVEL, 4},
        FaceCase{"UnderTheBottom", false, LEVEL, btVector3(0, -1, 0), 0.5f, LEVEL, 4},
        FaceCase{"TiltedOnOneCorner", false, LEVEL, btVector3(0, 1, 0), 0.5f, TILTED, 1}),
    [](const auto& test) { return test.param.name; });

struct QueryCase {
  std::string name;
  bool hullOnHull;  // else a hull over the slab's edge, most of it beyond the face
};

class ConvexContactQueryTest : public ::testing::TestWithParam<QueryCase> {};

// Pairs that are not a hull over a box face get Bullet's own query, and its answer.
TEST_P(ConvexContactQueryTest, OtherPairsMeetAsBulletMeetsThem) {
  const auto hull = CubeHull();
  const auto other = CubeHull();
  const auto slab = Slab();
  const btTransform firstPose = GetParam().hullOnHull
                                    ? btTransform(TILTED, btVector3(0.0f, 0.0f, 0.0f))
                                    : btTransform::getIdentity();
  btCollisionShape& first = GetParam().hullOnHull ? static_cast<btCollisionShape&>(*other)
                                                  : static_cast<btCollisionShape&>(*slab);
  const btTransform hullPose =
      GetParam().hullOnHull
          ? Over(firstPose, *hull, btVector3(0, 1, 0), 0.25f, TILTED.inverse(),
                 btVector3(0.05f, 0, 0), DEPTH)
          : Over(firstPose, *hull, btVector3(0, 1, 0), 0.5f, LEVEL, btVector3(2.15f, 0, 0), DEPTH);
  std::vector<Contact> found[2];
  for (const bool ours : {false, true}) {
    ContactWorld world(ours);
    world.Add(first, firstPose);
    world.Add(*hull, hullPose);
    found[ours] = world.Run();
  }
  ASSERT_EQ(found[0].size(), 1u);
  ASSERT_EQ(found[1].size(), 1u);
  EXPECT_NEAR(found[1][0].distance, found[0][0].distance, 1e-6f);
  EXPECT_NEAR(found[1][0].normal.dot(found[0][0].normal), 1.0f, 1e-6f);
  EXPECT_LT(found[1][0].distance, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ConvexContactQueryTest,
                         ::testing::Values(QueryCase{"HullOnHull", true},
                                           QueryCase{"HullOverABoxEdge", false}),
                         [](const auto& test) { return test.param.name; });

// A pair found apart skips its queries only while it cannot have come within reach: closing in
// and turning a step at a time, it touches at the very step Bullet's own query has it touch.
TEST(ConvexContactTest, APairApartMeetsAtTheStepBulletsQueryMeetsIt) {
  const auto still = CubeHull();
  const auto moving = CubeHull();
  ContactWorld ours(true);
  ContactWorld bullet(false);
  const btTransform stillPose(TILTED, btVector3(0, 0, 0));
  const auto poseAt = [](int step) {
    const btQuaternion turn(btVector3(0, 1, 0), 0.002f * static_cast<float>(step));
    return btTransform(turn, btVector3(0.75f - 0.001f * static_cast<float>(step), 0.05f, 0.0f));
  };
  ours.Add(*still, stillPose);
  bullet.Add(*still, stillPose);
  btCollisionObject& oursMoving = ours.Add(*moving, poseAt(0));
  btCollisionObject& bulletMoving = bullet.Add(*moving, poseAt(0));
  int touchedAt = -1;
  for (int step = 0; step < 400; ++step) {
    ours.Move(oursMoving, poseAt(step));
    bullet.Move(bulletMoving, poseAt(step));
    const std::vector<Contact> found = ours.Run();
    const std::vector<Contact> expected = bullet.Run();
    ASSERT_EQ(found.empty(), expected.empty()) << "step " << step;
    if (!found.empty() && touchedAt < 0) touchedAt = step;
  }
  EXPECT_GT(touchedAt, 50);  // it started well apart
}

// A pair that moved less than the cache tolerance keeps the contacts it had (refreshed: the same
// points on the box, where the hull's corners were); one that moved more is queried again.
TEST(ConvexContactTest, APairThatBarelyMovedKeepsItsContacts) {
  const auto hull = CubeHull();
  const auto slab = Slab();
  ContactWorld world(true);
  world.Add(*slab, btTransform::getIdentity());
  btTransform pose = Over(btTransform::getIdentity(), *hull, btVector3(0, 1, 0), 0.5f, LEVEL,
                          btVector3(0, 0, 0), DEPTH);
  btCollisionObject& moving = world.Add(*hull, pose);
  const std::vector<Contact> first = world.Run();
  ASSERT_EQ(first.size(), 4u);
  const auto sorted = [](std::vector<Contact> contacts) {
    std::sort(contacts.begin(), contacts.end(), [](const Contact& a, const Contact& b) {
      return a.onFirst.x() + 3.0f * a.onFirst.z() < b.onFirst.x() + 3.0f * b.onFirst.z();
    });
    return contacts;
  };

  const float step = ConvexContact::CACHE_TOLERANCE;
  pose.getOrigin() += btVector3(0.5f * step, 0, 0);
  world.Move(moving, pose);
  const std::vector<Contact> kept = sorted(world.Run());
  ASSERT_EQ(kept.size(), 4u);
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].onFirst.x(), sorted(first)[i].onFirst.x()) << "contact " << i;
  }

  pose.getOrigin() += btVector3(2.0f * step, 0, 0);
  world.Move(moving, pose);
  const std::vector<Contact> queried = sorted(world.Run());
  ASSERT_EQ(queried.size(), 4u);
  for (size_t i = 0; i < queried.size(); ++i) {
    EXPECT_NEAR(queried[i].onFirst.x(), sorted(first)[i].onFirst.x() + 2.5f * step, 1e-6f)
        << "contact " << i;
    EXPECT_NEAR(queried[i].distance, -DEPTH, 1e-5f) << "contact " << i;
  }
}

}  // namespace
