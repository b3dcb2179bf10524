#include "host/backends/bullet/HullShape.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>
#include <LinearMath/btMatrix3x3.h>

#include <algorithm>
#include <cmath>

#include "host/Collider.h"
#include "host/backends/bullet/BulletMath.h"
#include "host/backends/bullet/HullSupport.h"

namespace host::bullet {
namespace {

// A unit direction from a spiral over the sphere: `count` directions spread evenly.
Vec3 SpiralDirection(size_t i, size_t count) {
  const float golden = PI * (3.0f - std::sqrt(5.0f));
  const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
  const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
  const float a = golden * static_cast<float>(i);
  return Vec3(r * std::cos(a), y, r * std::sin(a));
}

// The offset that moves a corner to where its three face planes meet once each is moved
// inwards by `skin`; false when the planes are too close to parallel to say.
bool PlanesOffset(const btVector3& n1, const btVector3& n2, const btVector3& n3, btScalar skin,
                  btVector3& offset) {
  const btMatrix3x3 planes(n1.x(), n1.y(), n1.z(), n2.x(), n2.y(), n2.z(), n3.x(), n3.y(), n3.z());
  if (std::abs(planes.determinant()) <= 1e-3f) return false;
  offset = planes.inverse() * btVector3(-skin, -skin, -skin);
  return true;
}

// Keeps a corner's move within three skins, where nearly parallel faces would send it far.
btVector3 Limited(const btVector3& offset, btScalar skin) {
  const btScalar length = offset.length();
  return length > 3.0f * skin ? offset * (3.0f * skin / length) : offset;
}

}  // namespace

HullShape::HullShape(const std::vector<Vec3>& points) {
  btConvexHullComputer hull;
  if (points.size() >= 4) {
    hull.compute(&points[0].x, static_cast<int>(sizeof(Vec3)), static_cast<int>(points.size()),
                 0.0f, 0.0f);
  }
  if (hull.vertices.size() < 4) {  // flat or degenerate: the points as they are, no inset
    for (const Vec3& p : points) corners_.push_back(Corner{.point = Bt(p)});
  } else {
    const int vertexCount = hull.vertices.size();
    std::vector<std::vector<btVector3>> normals(static_cast<size_t>(vertexCount));
    for (int f = 0; f < hull.faces.size(); ++f) {
      const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
      btVector3 n(0, 0, 0);  // Newell's normal of the face polygon
      const btConvexHullComputer::Edge* e = first;
      do {
        const btVector3& a = hull.vertices[e->getSourceVertex()];
        const btVector3& b = hull.vertices[e->getTargetVertex()];
        n += btVector3((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                       (a.x() - b.x()) * (a.y() + b.y()));
        e = e->getNextEdgeOfFace();
      } while (e != first);
      if (n.length2() < 1e-20f) continue;
      n.normalize();
      e = first;
      do {
        normals[static_cast<size_t>(e->getSourceVertex())].push_back(n);
        e = e->getNextEdgeOfFace();
      } while (e != first);
    }
    for (int v = 0; v < vertexCount; ++v) {
      Corner corner{.point = hull.vertices[v]};
      const std::vector<btVector3>& ns = normals[static_cast<size_t>(v)];
      if (!ns.empty()) {
        // The three most independent face normals at this corner.
        const btVector3 n1 = ns[0];
        btVector3 n2 = n1;
        for (const btVector3& n : ns) {
          if (std::abs(n.dot(n1)) < std::abs(n2.dot(n1))) n2 = n;
        }
        btVector3 n3 = n1;
        const btVector3 across = n1.cross(n2);
        for (const btVector3& n : ns) {
          if (std::abs(n.dot(across)) > std::abs(n3.dot(across))) n3 = n;
        }
        corner.normals[0] = n1;
        corner.normals[1] = n2;
        corner.normals[2] = n3;
        btVector3 mean(0, 0, 0);
        for (const btVector3& n : ns) mean += n;
        if (mean.length2() > 1e-12f) corner.mean = mean.normalized();
        corner.faces = true;
        corner.planes = PlanesOffset(n1, n2, n3, 1.0f, corner.unit);
        if (!corner.planes) corner.unit = -corner.mean;
        corner.unit = Limited(corner.unit, 1.0f);
      }
      corners_.push_back(corner);
    }
  }
  if (corners_.empty()) return;
  btVector3 low = corners_[0].point, high = low;
  for (const Corner& c : corners_) {
    low.setMin(c.point);
    high.setMax(c.point);
  }
  extent_ = FromBt(high - low);
}

float HullShape::MarginAt(const Vec3& scale, float margin) const {
  const Vec3 extent = extent_ * glm::abs(scale);
  return std::min(margin, 0.2f * std::min({extent.x, extent.y, extent.z}));
}

void HullShape::InsetCorners(const Vec3& scale, float skin, btVector3* out) const {
  const btVector3 s = Bt(scale);
  if (scale.x == scale.y && scale.y == scale.z) {
    // The faces keep their normals (turned round by a mirroring scale), and a corner's move
    // grows with the skin.
    const btScalar move = std::max(skin, 0.0f) * (scale.x < 0.0f ? -1.0f : 1.0f);
    for (size_t i = 0; i < corners_.size(); ++i)
      out[i] = corners_[i].point * s + corners_[i].unit * move;
    return;
  }
  // A face's normal under a scale S turns to S⁻¹ n (renormalised).
  auto inverse = [](float v) { return 1.0f / (std::abs(v) < 1e-6f ? std::copysign(1e-6f, v) : v); };
  const btVector3 toNormal(inverse(scale.x), inverse(scale.y), inverse(scale.z));
  for (size_t i = 0; i < corners_.size(); ++i) {
    const Corner& c = corners_[i];
    btVector3 offset(0, 0, 0);
    if (skin > 0.0f && c.faces) {
      bool placed = false;
      if (c.planes) {
        placed = PlanesOffset((c.normals[0] * toNormal).normalized(),
                              (c.normals[1] * toNormal).normalized(),
                              (c.normals[2] * toNormal).normalized(), skin, offset);
      }
      if (!placed) {
        const btVector3 mean = c.mean * toNormal;
        if (mean.length2() > 1e-12f) offset = mean.normalized() * -skin;
      }
      offset = Limited(offset, skin);
    }
    out[i] = c.point * s + offset;
  }
}

void HullShape::Shape(const Vec3& scale, float margin, btConvexHullShape& shape) const {
  const float skin = MarginAt(scale, margin);
  if (shape.getNumPoints() == 0) {
    for (size_t i = 0; i < corners_.size(); ++i) shape.addPoint(btVector3(0, 0, 0), false);
  }
  InsetCorners(scale, skin, shape.getUnscaledPoints());
  // The cached box is padded by Bullet's default skin as well as by ours (it is computed with
  // the skin of the moment and padded again by the skin when used): the inertia, which is that
  // of this box, and the settings tuned on the item pile rest on that padding.
  shape.setMargin(CONVEX_DISTANCE_MARGIN);
  shape.recalcLocalAabb();
  shape.setMargin(skin);
  if (PackedHullShape* packed = PackedHullShape::Of(shape)) packed->Pack();
}

}  // namespace host::bullet

namespace host {

std::vector<Vec3> MeshCollider::ReduceHull(const std::vector<Vec3>& points, size_t maxPoints) {
  if (points.size() < 4 || maxPoints < 4) return points;
  btConvexHullComputer computer;
  computer.compute(&points[0].x, static_cast<int>(sizeof(Vec3)), static_cast<int>(points.size()),
                   0.0f, 0.0f);
  std::vector<Vec3> corners;
  corners.reserve(static_cast<size_t>(computer.vertices.size()));
  for (int i = 0; i < computer.vertices.size(); ++i)
    corners.push_back(bullet::FromBt(computer.vertices[i]));
  if (corners.size() < 4) return points;  // flat or degenerate: keep what was given
  if (corners.size() <= maxPoints) return corners;
  // The support corner in each of `maxPoints` spread directions: a hull that keeps the
  // outline in every direction, with no more corners than asked for.
  Vec3 centre(0.0f);
  for (const Vec3& p : corners) centre += p;
  centre /= static_cast<float>(corners.size());
  std::vector<bool> taken(corners.size(), false);
  std::vector<Vec3> reduced;
  for (size_t d = 0; d < maxPoints; ++d) {
    const Vec3 dir = bullet::SpiralDirection(d, maxPoints);
    size_t best = 0;
    float bestDot = -INFINITY;
    for (size_t i = 0; i < corners.size(); ++i) {
      const float dot = glm::dot(corners[i] - centre, dir);
      if (dot > bestDot) {
        bestDot = dot;
        best = i;
      }
    }
    if (!taken[best]) {
      taken[best] = true;
      reduced.push_back(corners[best]);
    }
  }
  return reduced;
}

}  // namespace host
