/*
 * Supplies the arithmetic for rays, planes and axis-aligned boxes as plain value types. Plane
 * queries build on a signed distance, which is a true length only while the normal has unit
 * length. Bounds stores a center and half size, and its tests derive the corners on demand.
 */
#pragma once

#include <algorithm>
#include <optional>

#include "host/Math.h"

namespace host {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An infinite plane: points p with dot(normal, p) + distance == 0.
struct Plane {
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;

  Plane() = default;
  // The normal must stay declared before distance, whose initializer reads the already normalized
  // member. Normal (0, 2, 0) through point (0, 3, 0) gives distance -3, so a point at y = 5 lies 2
  // above.
  Plane(const Vec3& inNormal, const Vec3& inPoint)
      : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, inPoint)) {}

  float GetDistanceToPoint(const Vec3& p) const { return glm::dot(normal, p) + distance; }
  bool GetSide(const Vec3& p) const { return GetDistanceToPoint(p) > 0.0f; }
  Vec3 ClosestPointOnPlane(const Vec3& p) const { return p - normal * GetDistanceToPoint(p); }

  // Distance along the ray to the plane; empty when the ray is parallel or points away.
  std::optional<float> Raycast(const Ray& ray) const {
    const float denom = glm::dot(ray.direction, normal);
    if (std::abs(denom) < 1e-8f) return std::nullopt;
    // From y = 5 straight down to the plane y = 3, denom is -1 and enter is -(5 - 3) / -1 = 2.
    const float enter = -(glm::dot(ray.origin, normal) + distance) / denom;
    if (enter < 0.0f) return std::nullopt;
    return enter;
  }
};

// An axis-aligned box.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size

  Bounds() = default;
  Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}

  Vec3 Size() const { return extents * 2.0f; }
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  // Expects mn <= mx on each axis; swapped corners give negative extents, and Contains then
  // rejects every point.
  void SetMinMax(const Vec3& mn, const Vec3& mx) {
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
  }
  // Grows the box to include the point.
  void Encapsulate(const Vec3& p) { SetMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
  void Encapsulate(const Bounds& b) {
    SetMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max()));
  }
  bool Contains(const Vec3& p) const {
    const Vec3 mn = Min(), mx = Max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
  Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, Min(), Max()); }
  bool Intersects(const Bounds& b) const {
    const Vec3 amn = Min(), amx = Max(), bmn = b.Min(), bmx = b.Max();
    // Boxes that only touch count as intersecting.
    return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y &&
           amn.z <= bmx.z && amx.z >= bmn.z;
  }
};

}  // namespace host
