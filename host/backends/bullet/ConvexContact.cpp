#include "host/backends/bullet/ConvexContact.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <optional>
#include <utility>

#include "host/Collider.h"
#include "host/backends/bullet/HullSupport.h"

namespace host::bullet {

ConvexContact::ConvexContact(const btCollisionAlgorithmConstructionInfo& ci,
                             const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                             btConvexPenetrationDepthSolver* solver)
    : btActivatingCollisionAlgorithm(ci, a, b), solver_(solver), manifold_(ci.m_manifold) {}

ConvexContact::~ConvexContact() {
  if (ownManifold_ && manifold_ != nullptr) m_dispatcher->releaseManifold(manifold_);
}

void ConvexContact::processCollision(const btCollisionObjectWrapper* a,
                                     const btCollisionObjectWrapper* b,
                                     const btDispatcherInfo& info, btManifoldResult* result) {
  if (manifold_ == nullptr) {
    manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    ownManifold_ = true;
  }
  result->setPersistentManifold(manifold_);
  const btTransform relative = Relative(a, b);
  if (queried_) {
    const btScalar moved = Moved(relative);
    if (manifold_->getNumContacts() > 0 && moved < CACHE_TOLERANCE) {
      if (ownManifold_) result->refreshContactPoints();
      return;
    }
    if (manifold_->getNumContacts() == 0 && moved < gap_) return;  // still too far apart
  }
  gap_ = 0.0f;
  const int before = manifold_->getNumContacts();
  btScalar apart = 0.0f;  // of the hull's nearest corner beyond the reach of the box face
  if (HullOnBoxFace(a, b, result, apart)) {
    if (before == 0 && manifold_->getNumContacts() == 0) gap_ = apart;
  } else {
    std::optional<HullView> viewA, viewB;
    const btConvexShape* shapeA =
        &QueryShape(*static_cast<const btConvexShape*>(a->getCollisionShape()), viewA);
    const btConvexShape* shapeB =
        &QueryShape(*static_cast<const btConvexShape*>(b->getCollisionShape()), viewB);
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(shapeA, shapeB, &simplex, solver_);
    btGjkPairDetector::ClosestPointInput input;
    const btScalar reach = shapeA->getMargin() + shapeB->getMargin() +
                           manifold_->getContactBreakingThreshold() +
                           result->m_closestPointDistanceThreshold;
    input.m_maximumDistanceSquared = reach * reach;
    input.m_transformA = a->getWorldTransform();
    input.m_transformB = b->getWorldTransform();
    gjk.getClosestPoints(input, *result, info.m_debugDraw);
    if (before == 0 && manifold_->getNumContacts() == 0) {
      // Apart by more than the reach: how much more, along the axis the query ended on, is how
      // far the pair may move before it needs another.
      gap_ = Separation(*shapeA, input.m_transformA, *shapeB, input.m_transformB,
                        gjk.getCachedSeparatingAxis()) -
             reach;
    }
  }
  queriedAt_ = relative;
  queried_ = true;
  if (ownManifold_) result->refreshContactPoints();
}

btScalar ConvexContact::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*,
                                              const btDispatcherInfo&, btManifoldResult*) {
  return 1.0f;  // discrete contacts only
}

void ConvexContact::getAllContactManifolds(btManifoldArray& manifolds) {
  if (ownManifold_ && manifold_ != nullptr) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* ConvexContact::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexContact));
  return new (memory) ConvexContact(ci, a, b, solver);
}

void ConvexContact::CreateFunc::Register(btCollisionDispatcher& dispatcher) {
  for (const auto& [first, second] :
       {std::pair{CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE},
        std::pair{CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE},
        std::pair{BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE}}) {
    dispatcher.registerCollisionCreateFunc(first, second, this);
  }
}

// The pose of the smaller shape in the frame of the larger one; `reach_` is the distance from
// the smaller shape's origin to its farthest point. Which is smaller and how far it reaches are
// found once per pair of shapes (a pair's shapes do not change under it, see the class).
btTransform ConvexContact::Relative(const btCollisionObjectWrapper* a,
                                    const btCollisionObjectWrapper* b) {
  const btCollisionShape* shapeA = a->getCollisionShape();
  const btCollisionShape* shapeB = b->getCollisionShape();
  if (shapeA != sizedA_ || shapeB != sizedB_) {
    btVector3 centreA, centreB;
    btScalar radiusA, radiusB;
    shapeA->getBoundingSphere(centreA, radiusA);
    shapeB->getBoundingSphere(centreB, radiusB);
    smallerIsB_ = radiusB <= radiusA;
    reach_ = smallerIsB_ ? centreB.length() + radiusB : centreA.length() + radiusA;
    sizedA_ = shapeA;
    sizedB_ = shapeB;
  }
  return smallerIsB_ ? a->getWorldTransform().inverseTimes(b->getWorldTransform())
                     : b->getWorldTransform().inverseTimes(a->getWorldTransform());
}

// The most any point of the smaller shape moved, relative to the larger one, since the query.
btScalar ConvexContact::Moved(const btTransform& relative) const {
  const btScalar moved = (relative.getOrigin() - queriedAt_.getOrigin()).length();
  btScalar trace = 0.0f;  // of R_then^T R_now, 1 + 2 cos(angle)
  for (int i = 0; i < 3; ++i) trace += relative.getBasis()[i].dot(queriedAt_.getBasis()[i]);
  const btScalar chord = btSqrt(btMax(btScalar(0.0f), btScalar(3.0f) - trace));  // 2 sin(angle / 2)
  return moved + reach_ * chord;
}

// How far apart the two shapes' cores (their skins left out) are at least: the gap between
// their extents along `axis`, either way round; 0 or less when that does not part them.
btScalar ConvexContact::Separation(const btConvexShape& a, const btTransform& at,
                                   const btConvexShape& b, const btTransform& bt,
                                   const btVector3& axis) {
  if (axis.length2() < 1e-12f) return 0.0f;
  const btVector3 n = axis.normalized();
  const auto extent = [&n](const btConvexShape& shape, const btTransform& pose, btScalar side) {
    const btVector3 local = (n * side) * pose.getBasis();
    return n.dot(pose(shape.localGetSupportVertexWithoutMarginNonVirtual(local)));
  };
  const btScalar aLow = extent(a, at, -1.0f), aHigh = extent(a, at, 1.0f);
  const btScalar bLow = extent(b, bt, -1.0f), bHigh = extent(b, bt, 1.0f);
  return btMax(aLow - bHigh, bLow - aHigh);
}

// A hull over one face of a box (within the face's rectangle, on the face's side of the box's
// middle) touches nothing of the box but that face's plane. `apart` becomes how much further
// than a contact's reach the nearest corner is from that plane (the box is no nearer).
bool ConvexContact::HullOnBoxFace(const btCollisionObjectWrapper* a,
                                  const btCollisionObjectWrapper* b, btManifoldResult* result,
                                  btScalar& apart) const {
  const bool boxIsA = a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
  const btCollisionObjectWrapper* boxSide = boxIsA ? a : b;
  const btCollisionObjectWrapper* hullSide = boxIsA ? b : a;
  if (boxSide->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
      hullSide->getCollisionShape()->getShapeType() != CONVEX_HULL_SHAPE_PROXYTYPE) {
    return false;
  }
  const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
  const auto* hull = static_cast<const btConvexHullShape*>(hullSide->getCollisionShape());
  const int count = hull->getNumPoints();
  if (count > static_cast<int>(MeshCollider::MAX_HULL_POINTS)) return false;
  const btVector3 half = box->getHalfExtentsWithMargin();  // the skin is inside the faces
  const btScalar margin = hull->getMargin();               // the skin is outside the corners
  const btTransform& boxPose = boxSide->getWorldTransform();
  const btTransform toBox = boxPose.inverseTimes(hullSide->getWorldTransform());
  btVector3 corners[MeshCollider::MAX_HULL_POINTS];
  btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  btVector3 high = -low;
  for (int i = 0; i < count; ++i) {
    corners[i] = toBox(hull->getScaledPoint(i));
    low.setMin(corners[i]);
    high.setMax(corners[i]);
  }
  low -= btVector3(margin, margin, margin);
  high += btVector3(margin, margin, margin);
  int axis = -1;
  btScalar side = 0.0f;
  for (int k = 0; k < 3 && axis < 0; ++k) {
    const int j = (k + 1) % 3, l = (k + 2) % 3;
    if (low[j] < -half[j] || high[j] > half[j] || low[l] < -half[l] || high[l] > half[l]) {
      continue;
    }
    if (low[k] > 0.0f) {
      axis = k;
      side = 1.0f;
    } else if (high[k] < 0.0f) {
      axis = k;
      side = -1.0f;
    }
  }
  if (axis < 0) return false;
  btVector3 outwards(0, 0, 0);
  outwards[axis] = side;
  const btVector3 normal = boxPose.getBasis() * outwards;  // from the box towards the hull
  const btScalar reach = manifold_->getContactBreakingThreshold();
  apart = BT_LARGE_FLOAT;
  for (int i = 0; i < count; ++i) {
    const btScalar depth = side * corners[i][axis] - half[axis] - margin;  // < 0: inside
    apart = btMin(apart, depth - reach);
    if (depth >= reach) continue;
    btVector3 onFace = corners[i];
    onFace[axis] = side * half[axis];
    const btVector3 facePoint = boxPose(onFace);
    // Bullet wants the point on B and B's normal pointing at A.
    if (boxIsA) {
      result->addContactPoint(-normal, facePoint + normal * depth, depth);
    } else {
      result->addContactPoint(normal, facePoint, depth);
    }
  }
  return true;
}

}  // namespace host::bullet
