#pragma once

#include <vector>

#include <LinearMath/btVector3.h>

#include "host/Math.h"

class btConvexHullShape;

namespace host::bullet {

// A convex hull made ready once for every scale it is used at. Bullet keeps a collision skin
// (the margin) outside a hull's corners; for the skinned hull's faces to be where the real faces
// are, each corner is pulled in to where the faces that meet there, each moved inwards by the
// margin, meet. That inset depends on the scale and the margin, but with the faces at each
// corner kept from the one hull computation it costs a few multiplications a corner, so a
// collider whose object is rescaled gets its new shape without computing a hull again.
class HullShape {
 public:
  // Computes the hull of `points` (object space; usually already reduced, see
  // MeshCollider::ReduceHull). Fewer than four points, or flat ones, are used as they are; a
  // collider never hands such points over (MeshCollider refuses points without a volume).
  explicit HullShape(const std::vector<Vec3>& points);

  size_t CornerCount() const { return corners_.size(); }

  // The skin of the hull at `scale`: `margin` (m), or a fifth of the hull's smallest extent
  // when that is thinner, so a flat hull keeps some volume inside its skin.
  float MarginAt(const Vec3& scale, float margin) const;

  // Makes `shape` this hull at `scale` with the skin MarginAt(scale, margin): its points, its
  // margin and its bounding box. `shape` is empty or was made by this hull before; then its
  // points are rewritten in place, so the bodies and pairs using it keep it.
  void Shape(const Vec3& scale, float margin, btConvexHullShape& shape) const;

  // The corners at `scale` pulled in by `skin` (m), in `out` (CornerCount() of them).
  void InsetCorners(const Vec3& scale, float skin, btVector3* out) const;

 private:
  struct Corner {
    btVector3 point;       // object space
    btVector3 normals[3];  // the three most independent outward normals of faces meeting here
    btVector3 mean = btVector3(0, 0, 0);  // unit mean outward normal of those faces
    btVector3 unit = btVector3(0, 0, 0);  // its move for a skin of 1 m at unit scale
    bool planes = false;                  // three independent faces meet here
    bool faces = false;                   // any face meets here (else the corner stays put)
  };
  std::vector<Corner> corners_;
  Vec3 extent_{0.0f};  // of the corners' box, object space
};

}  // namespace host::bullet
