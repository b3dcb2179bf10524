#pragma once

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>

#include <optional>

namespace host::bullet {

// The index of the first of `count` points with the greatest dot product with `direction`
// (0 when there are none, or none above minus infinity): the point Bullet's own scan picks,
// ties and all, with the same sums and products, so the support points are equal bit for bit.
// Bullet's scan carries one running maximum through every point, each comparison waiting on
// the last; this one compares four points at once and merges the four maxima at the end.
int MaxDotIndex(const btVector3* points, int count, const btVector3& direction);

// A hull shape that also keeps its points by coordinate (every x, then every y, then every z,
// each padded to a multiple of eight with copies of the first point, which never win a tie), the
// layout the support scan reads eight points at a time from. It must be packed again whenever
// its points change; HullShape::Shape packs the shapes it writes.
class PackedHullShape final : public btConvexHullShape {
 public:
  PackedHullShape() { setUserIndex2(TAG); }
  void Pack();
  // The shape's packed form, or null for a hull that is not a PackedHullShape.
  static const PackedHullShape* Of(const btConvexHullShape& shape);
  static PackedHullShape* Of(btConvexHullShape& shape);

  const btScalar* Coordinates(int axis) const { return &packed_[axis * padded_]; }
  int Padded() const { return padded_; }

 private:
  static constexpr int TAG = 0x48554c4c;  // in the user index 2 of every packed shape
  btAlignedObjectArray<btScalar> packed_;
  int padded_ = 0;
};

// MaxDotIndex over a packed shape's coordinates (`padded` of them, the first `count` real).
int MaxDotIndex(const btScalar* xs, const btScalar* ys, const btScalar* zs, int padded,
                const btVector3& direction);

// A convex hull as the distance and penetration queries see it, with the support scan above.
// Those queries find a hull's support points through Bullet's shape-type switch, which scans
// the points in place; a shape of its own type reaches them through this class instead. The
// answers are the hull's own (the same points, skin and scaling), so a query over views gives
// what it gives over the hulls. A view refers to its hull and lives for one query.
class HullView final : public btConvexInternalShape {
 public:
  explicit HullView(const btConvexHullShape& hull);

  btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override;
  void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions,
                                                         btVector3* supports,
                                                         int count) const override;
  void getAabb(const btTransform& pose, btVector3& low, btVector3& high) const override;
  void calculateLocalInertia(btScalar mass, btVector3& inertia) const override;
  const char* getName() const override { return "HullView"; }

 private:
  const btConvexHullShape& hull_;
  const PackedHullShape* packed_;  // the hull's packed form, when it has one
};

// The shape a query should see for `shape`: a view of it when it is a hull (`view` holds it),
// else the shape itself.
const btConvexShape& QueryShape(const btConvexShape& shape, std::optional<HullView>& view);

}  // namespace host::bullet
