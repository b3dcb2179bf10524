/*
 * Forwards gravity and ray casts to the current physics world, looked up anew on each call, so no
 * reference to a world is kept here.
 */
#include "host/Physics.h"

#include "host/PhysicsWorld.h"

namespace host {

Vec3 Physics::Gravity() {
  return PhysicsWorld::Current().Gravity();
}

void Physics::SetGravity(const Vec3& gravity) {
  PhysicsWorld::Current().SetGravity(gravity);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                           QueryTriggers triggers) {
  return PhysicsWorld::Current().Raycast(ray, maxDistance, layerMask, triggers);
}

}  // namespace host
