#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "host/Geometry.h"
#include "host/Math.h"

namespace host {

class Collider;

// What a ray cast met first.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};       // world space
  Vec3 normal{0.0f};      // unit, the surface normal at `point`
  float distance = 0.0f;  // metres from the ray's origin
};

// Whether a query sees trigger colliders. Ray casts see them unless told otherwise, so a tap
// still finds an item that is flying to its place as a trigger.
enum class QueryTriggers { Hit, Ignore };

// The physics of the running engine, for game code: world gravity and ray casts. Rigid bodies,
// colliders and trigger volumes are components (Rigidbody.h, Collider.h, TriggerVolume.h);
// the world behind them is PhysicsWorld.h.
class Physics {
 public:
  static constexpr uint32_t ALL_LAYERS = 0xffffffffu;
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

  static Vec3 Gravity();  // m/s²
  static void SetGravity(const Vec3& gravity);

  // The nearest collider along the ray within `maxDistance` metres whose object's layer is in
  // `layerMask` (bit n for layer n). Colliders of inactive objects and disabled colliders are
  // not seen; a ray that starts inside a collider does not hit that collider.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                           uint32_t layerMask = ALL_LAYERS,
                                           QueryTriggers triggers = QueryTriggers::Hit);
};

}  // namespace host
