#include "host/Collider.h"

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
  PhysicsWorld& world = PhysicsWorld::Current();
  hull_ = mesh_ ? world.MeshHull(mesh_) : world.ReducedHull(def.points);
}

}  // namespace host
