#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

class btCollisionDispatcher;
class btCollisionShape;
class btConvexShape;
class btConvexPenetrationDepthSolver;
class btManifoldResult;
class btPersistentManifold;

namespace host::bullet {

// Contacts between hulls and boxes, in place of Bullet's general convex algorithm, which runs
// a GJK distance query for every pair at every step:
// - a hull over one face of a box (the board under a pile, a wall) meets it as a half-space:
//   every hull corner near the face plane is a contact, all found at once, with no query;
//   the full patch also stops the rocking a one-point-per-step manifold lets a pebble do;
// - a touching pair whose relative pose stayed within CACHE_TOLERANCE of the pose at its
//   last query keeps the contacts found then (refreshed) and skips the query: resting and
//   slowly settling bodies, most of a pile, then cost next to nothing;
// - a pair the last query found apart by more than the reach of a contact skips the query while
//   it has not moved by that much more (neighbours in a pile whose boxes overlap, mostly).
// Otherwise it is Bullet's GJK query, as the stock algorithm makes it. A shape that changes
// under a pair (a rescaled hull) must drop the pair's algorithm, as its contacts and its
// cached pose belong to the old shape.
class ConvexContact final : public btActivatingCollisionAlgorithm {
 public:
  static constexpr btScalar CACHE_TOLERANCE = 0.002f;  // m: the most a kept contact is off by

  ConvexContact(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                const btCollisionObjectWrapper* b, btConvexPenetrationDepthSolver* solver);
  ~ConvexContact() override;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override;
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  // Makes the algorithm for hull-hull and hull-box pairs; Register puts it in a dispatcher.
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btConvexPenetrationDepthSolver* solver = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override;
    void Register(btCollisionDispatcher& dispatcher);
  };

 private:
  btTransform Relative(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);
  btScalar Moved(const btTransform& relative) const;
  static btScalar Separation(const btConvexShape& a, const btTransform& at, const btConvexShape& b,
                             const btTransform& bt, const btVector3& axis);
  bool HullOnBoxFace(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                     btManifoldResult* result, btScalar& apart) const;

  btConvexPenetrationDepthSolver* solver_;
  btPersistentManifold* manifold_;
  bool ownManifold_ = false;
  bool queried_ = false;
  btTransform queriedAt_;
  const btCollisionShape* sizedA_ = nullptr;  // the shapes `reach_` and `smallerIsB_` are of
  const btCollisionShape* sizedB_ = nullptr;
  bool smallerIsB_ = true;
  btScalar reach_ = 0.0f;
  btScalar gap_ = 0.0f;  // m: how much further apart than a contact's reach, at the query
};

}  // namespace host::bullet
