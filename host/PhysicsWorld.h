#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/Geometry.h"
#include "host/Math.h"
#include "host/Mesh.h"
#include "host/Physics.h"

namespace host {

class Collider;
class Rigidbody;
class Transform;
class TriggerVolume;
struct PhysicsBackend;

// The simulation's knobs, in one place. The defaults are tuned on the item pile of
// bench/physics_bench.cpp.
struct PhysicsSettings {
  int solverIterations = 10;       // contact solver passes per step (piles stack several deep)
  float sleepLinearSpeed = 0.3f;   // m/s: a body slower than this ...
  float sleepAngularSpeed = 0.5f;  // rad/s: ... and turning slower than this ...
  float sleepTime = 0.5f;          // s: ... for this long sleeps (with all it touches)
  float margin = 0.02f;            // m: collision skin of hulls and boxes, kept inside the shape
  float friction = 0.6f;           // of every contact
  float restitution = 0.0f;        // of every contact
};

// The rigid-body world of an engine (over Bullet): bodies, colliders and trigger volumes
// register here as they are attached, and the engine runs one Step and the trigger reports
// after every fixed step. Everything is deterministic: bodies and colliders are kept and
// visited in creation order, the step is fixed and has one substep, so the same scene and
// inputs give the same poses bit for bit, run after run.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's world.
  static PhysicsWorld& Current();

  // One step of `dt` seconds: brings in what game code changed (new, removed, switched or
  // teleported bodies and colliders, scale changes, forces, moves), simulates, and writes the
  // new poses of moving bodies to their transforms. Only what changed and what is awake is
  // visited: when every body sleeps and nothing changed, the step costs nothing per body.
  void Step(float dt);
  // Tells the behaviours of every trigger volume's object about each collider inside it.
  void DispatchTriggerStays();

  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);  // wakes the bodies that feel it
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                    QueryTriggers triggers);

  const PhysicsSettings& Settings() const { return settings_; }

  // Counts for tests and benchmarks.
  struct Stats {
    int32_t bodies = 0;           // in the simulation
    int32_t awakeBodies = 0;      // after the last step
    int32_t staticColliders = 0;  // in the simulation
    int64_t stepsSimulated = 0;
    int64_t stepsSkipped = 0;  // everything asleep and unchanged
  };
  Stats GetStats() const;

 private:
  friend class Collider;
  friend class MeshCollider;
  friend class Rigidbody;
  friend class Transform;
  friend class TriggerVolume;

  void Attach(Rigidbody& body);
  void Detach(Rigidbody& body);
  void Changed(Rigidbody& body);
  void Pending(Rigidbody& body);       // an input waits for the next step
  void Written(Transform& transform);  // game code wrote a transform with physics on or below it
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void Changed(Collider& collider, bool shape);
  Bounds ColliderBounds(const Collider& collider);
  void Attach(TriggerVolume& volume);
  void Detach(TriggerVolume& volume);
  void Changed(TriggerVolume& volume);
  std::vector<Vec3> MeshHull(const MeshPtr& mesh);                 // reduced once per mesh
  std::vector<Vec3> ReducedHull(const std::vector<Vec3>& points);  // once per point list

  PhysicsSettings settings_;
  std::unique_ptr<PhysicsBackend> backend_;
};

}  // namespace host
