#include "host/Collider.h"

#include <fmt/format.h>
#include <cmath>

#include "host/Errors.h"

#include "host/PhysicsWorld.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"

namespace host {

void Collider::Changed(bool shape) {
  if (slot_ != nullptr) PhysicsWorld::Current().Changed(*this, shape);
}

void Collider::ShapeChanged() {
  Changed(true);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Changed(false);
}

void Collider::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed(false);
}

bool Collider::IsSimulated() const {
  return enabled_ && !IsDestroying() && GetObject().ActiveInHierarchy();
}

Bounds Collider::Bounds() const {
  return PhysicsWorld::Current().ColliderBounds(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  return GetObject().GetComponentInParent<Rigidbody>();
}

void Collider::OnAttach() {
  PhysicsWorld::Current().Attach(*this);
}

void Collider::OnDetach() {
  PhysicsWorld::Current().Detach(*this);
}

void Collider::OnActiveChanged(bool active) {
  Changed(false);
}

void BoxCollider::SetSize(const Vec3& size) {
  if (size_ == size) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider::SetCenter(const Vec3& center) {
  if (center_ == center) return;
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::SetCenter(const Vec3& center) {
  if (center_ == center) return;
  center_ = center;
  ShapeChanged();
}

MeshCollider::MeshCollider(MeshColliderDef def)
    : Collider(Kind::Hull, def.isTrigger), mesh_(std::move(def.mesh)) {
  const std::vector<Vec3>& source = mesh_ ? mesh_->positions : def.points;
  // Checked before the backend computes a hull of it: a hull of nothing is no shape at all.
  if (!EnclosesVolume(source)) {
    throw ArgumentError(fmt::format(
        "MeshCollider{}: {} points that enclose no volume (none, one point, a line or a flat set, "
        "or not finite)",
        mesh_ && !mesh_->name.empty() ? " of mesh \"" + mesh_->name + "\"" : std::string(),
        source.size()));
  }
  PhysicsWorld& world = PhysicsWorld::Current();
  hull_ = mesh_ ? world.MeshHull(mesh_) : world.ReducedHull(def.points);
}

bool MeshCollider::EnclosesVolume(const std::vector<Vec3>& points) {
  if (points.size() < 4) return false;
  for (const Vec3& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  }
  // A tetrahedron as large as the points allow, greedily: the point farthest from the first,
  // the one farthest from the line through both, the one farthest from their plane. Each
  // distance is measured against the extent, so the test does not depend on the units.
  const Vec3& a = points.front();
  const Vec3* b = &a;
  for (const Vec3& p : points) {
    if (glm::distance(p, a) > glm::distance(*b, a)) b = &p;
  }
  const float extent = glm::distance(*b, a);
  if (!(extent > 0.0f)) return false;
  const float tolerance = 1e-6f * extent;
  const Vec3 axis = (*b - a) / extent;
  Vec3 across(0.0f);
  float acrossLength = 0.0f;
  for (const Vec3& p : points) {
    const Vec3 off = glm::cross(axis, p - a);
    if (glm::length(off) > acrossLength) {
      acrossLength = glm::length(off);
      across = off;
    }
  }
  if (!(acrossLength > tolerance)) return false;
  const Vec3 normal = across / acrossLength;  // of the plane through a, b and the third point
  for (const Vec3& p : points) {
    if (std::abs(glm::dot(p - a, normal)) > tolerance) return true;
  }
  return false;
}

}  // namespace host
