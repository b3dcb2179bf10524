// PhysicsWorld over the Bullet backend: every call goes to the backend (PhysicsBackend.h).

#include "host/Collider.h"
#include "host/Engine.h"
#include "host/PhysicsWorld.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"
#include "host/TriggerVolume.h"
#include "host/backends/bullet/PhysicsBackend.h"

namespace host {

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : settings_(settings), backend_(std::make_unique<PhysicsBackend>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() {
  return Engine::Instance().GetPhysics();
}

void PhysicsWorld::Step(float dt) {
  backend_->Step(dt);
}
void PhysicsWorld::DispatchTriggerStays() {
  backend_->DispatchTriggerStays();
}
Vec3 PhysicsWorld::Gravity() const {
  return backend_->gravity;
}
void PhysicsWorld::SetGravity(const Vec3& gravity) {
  backend_->SetGravity(gravity);
}
std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                uint32_t layerMask, QueryTriggers triggers) {
  return backend_->Raycast(ray, maxDistance, layerMask, triggers);
}
PhysicsWorld::Stats PhysicsWorld::GetStats() const {
  return backend_->GetStats();
}

void PhysicsWorld::Attach(Rigidbody& body) {
  backend_->Attach(body);
}
void PhysicsWorld::Detach(Rigidbody& body) {
  backend_->Detach(body);
}
void PhysicsWorld::Changed(Rigidbody& body) {
  if (body.slot_ != nullptr) backend_->Queue(*body.slot_, false);
}
void PhysicsWorld::Pending(Rigidbody& body) {
  if (body.slot_ != nullptr) backend_->Touch(*body.slot_);
}
void PhysicsWorld::Written(Transform& transform) {
  backend_->Written(transform);
}
void PhysicsWorld::Attach(Collider& collider) {
  backend_->Attach(collider);
}
void PhysicsWorld::Detach(Collider& collider) {
  backend_->Detach(collider);
}
void PhysicsWorld::Changed(Collider& collider, bool shape) {
  if (collider.slot_ != nullptr) backend_->Queue(*collider.slot_, shape);
}
Bounds PhysicsWorld::ColliderBounds(const Collider& collider) {
  return backend_->ColliderBounds(collider);
}

void PhysicsWorld::Attach(TriggerVolume& volume) {
  auto slot = std::make_unique<TriggerSlot>();
  slot->volume = &volume;
  volume.slot_ = slot.get();
  backend_->volumes.push_back(std::move(slot));
}

void PhysicsWorld::Detach(TriggerVolume& volume) {
  TriggerSlot* t = volume.slot_;
  std::erase_if(backend_->volumes,
                [t](const std::unique_ptr<TriggerSlot>& p) { return p.get() == t; });
  volume.slot_ = nullptr;
}

void PhysicsWorld::Changed(TriggerVolume& volume) {
  if (volume.slot_ != nullptr) volume.slot_->shapeDirty = true;
}

std::vector<Vec3> PhysicsWorld::MeshHull(const MeshPtr& mesh) {
  return backend_->MeshHull(mesh);
}

std::vector<Vec3> PhysicsWorld::ReducedHull(const std::vector<Vec3>& points) {
  return backend_->ReducedHull(points);
}

}  // namespace host
