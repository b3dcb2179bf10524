// The engine's physics world over the Bullet backend: every call goes to the backend
// (PhysicsBackend.h), which keeps the components' records.

#include "host/backends/bullet/BulletPhysics.h"

#include "host/backends/bullet/PhysicsBackend.h"

namespace host {
namespace {

// Adapts the engine's PhysicsWorld interface to Bullet by forwarding every override to the one
// PhysicsBackend it owns, adding no state of its own besides. The same settings go to the base
// class and to the backend, so both start out alike. Stepping, gravity, raycasts and statistics
// are public, while notices about bodies, colliders and trigger volumes arrive through private
// overrides.
class BulletWorld final : public PhysicsWorld {
 public:
  explicit BulletWorld(const PhysicsSettings& settings)
      : PhysicsWorld(settings), backend_(settings) {}

  void Step(float dt) override { backend_.Step(dt); }
  void DispatchTriggerStays() override { backend_.DispatchTriggerStays(); }
  Vec3 Gravity() const override { return backend_.gravity; }
  void SetGravity(const Vec3& gravity) override { backend_.SetGravity(gravity); }
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                    QueryTriggers triggers) override {
    return backend_.Raycast(ray, maxDistance, layerMask, triggers);
  }
  Stats GetStats() const override { return backend_.GetStats(); }

 private:
  // Private overrides can still be called through a PhysicsWorld reference, since access is
  // checked against the static type.
  void Attach(Rigidbody& body) override { backend_.Attach(body); }
  void Detach(Rigidbody& body) override { backend_.Detach(body); }
  void Changed(Rigidbody& body) override { backend_.Changed(body); }
  void Pending(Rigidbody& body) override { backend_.Pending(body); }
  void Written(Transform& transform) override { backend_.Written(transform); }
  void Attach(Collider& collider) override { backend_.Attach(collider); }
  void Detach(Collider& collider) override { backend_.Detach(collider); }
  void Changed(Collider& collider, bool shape) override { backend_.Changed(collider, shape); }
  Bounds ColliderBounds(const Collider& collider) override {
    return backend_.ColliderBounds(collider);
  }
  void Attach(TriggerVolume& volume) override { backend_.Attach(volume); }
  void Detach(TriggerVolume& volume) override { backend_.Detach(volume); }
  void Changed(TriggerVolume& volume) override { backend_.Changed(volume); }
  std::vector<Vec3> MeshHull(const MeshPtr& mesh) override { return backend_.MeshHull(mesh); }
  std::vector<Vec3> ReducedHull(const std::vector<Vec3>& points) override {
    return backend_.ReducedHull(points);
  }

  // Held by value, so it is destroyed with this object, before the PhysicsWorld base.
  PhysicsBackend backend_;
};

}  // namespace

// Each call builds a separate world, owned by the caller; the concrete class stays local to this
// translation unit.
std::unique_ptr<PhysicsWorld> MakeBulletPhysics(const PhysicsSettings& settings) {
  return std::make_unique<BulletWorld>(settings);
}

}  // namespace host
