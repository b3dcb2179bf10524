#pragma once

#include <cstdint>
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

// The simulation's knobs, in one place. The defaults are tuned on the item pile of
// bench/physics_bench.cpp.
struct PhysicsSettings {
  int solverIterations = 10;      // contact solver passes per step (piles stack several deep)
  float sleepLinearSpeed = 0.3f;  // m/s: a body slower than this ...
  // rad/s: ... and turning slower than this (thin discs under a pile keep turning about
  // their axis at up to 0.6 rad/s, which at 0.5 kept whole piles awake for good) ...
  float sleepAngularSpeed = 0.8f;
  float sleepTime = 0.5f;    // s: ... for this long sleeps, whatever it touches
  float margin = 0.02f;      // m: collision skin of hulls and boxes, kept inside the shape
  float friction = 0.6f;     // of every contact
  float restitution = 0.0f;  // of every contact
};

// The rigid-body world of an engine: bodies, colliders and trigger volumes register here as
// they are attached, and the engine runs one Step and the trigger reports after every fixed
// step. Everything is deterministic: bodies and colliders are kept and visited in creation
// order, the step is fixed and has one substep, so the same scene and inputs give the same
// poses bit for bit, run after run. The Bullet backend implements it
// (host/backends/bullet/BulletPhysics.h); the program hands the engine a maker of one.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings) : settings_(settings) {}
  virtual ~PhysicsWorld() = default;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's world.
  static PhysicsWorld& Current();

  // One step of `dt` seconds: brings in what game code changed (new, removed, switched or
  // teleported bodies and colliders, scale changes, forces, moves), simulates, and writes the
  // new poses of moving bodies to their transforms. Only what changed and what is awake is
  // visited: when every body sleeps and nothing changed, the step costs nothing per body.
  virtual void Step(float dt) = 0;
  // Tells the behaviours of every trigger volume's object about each collider inside it.
  virtual void DispatchTriggerStays() = 0;

  virtual Vec3 Gravity() const = 0;
  virtual void SetGravity(const Vec3& gravity) = 0;  // wakes the bodies that feel it
  virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers) = 0;

  const PhysicsSettings& Settings() const { return settings_; }

  // Counts for tests and benchmarks.
  struct Stats {
    int32_t bodies = 0;           // in the simulation
    int32_t awakeBodies = 0;      // after the last step
    int32_t staticColliders = 0;  // in the simulation
    int64_t stepsSimulated = 0;
    int64_t stepsSkipped = 0;    // everything asleep and unchanged
    int64_t contactQueries = 0;  // pairs of shapes the steps so far looked at closely
  };
  virtual Stats GetStats() const = 0;

 private:
  // What the components tell their world; each reaches it through PhysicsWorld::Current().
  friend class Collider;
  friend class MeshCollider;
  friend class Rigidbody;
  friend class Transform;
  friend class TriggerVolume;

  virtual void Attach(Rigidbody& body) = 0;
  virtual void Detach(Rigidbody& body) = 0;
  virtual void Changed(Rigidbody& body) = 0;
  virtual void Pending(Rigidbody& body) = 0;  // an input waits for the next step
  virtual void Written(
      Transform& transform) = 0;  // game code wrote a transform with physics on or below it
  virtual void Attach(Collider& collider) = 0;
  virtual void Detach(Collider& collider) = 0;
  virtual void Changed(Collider& collider, bool shape) = 0;
  virtual Bounds ColliderBounds(const Collider& collider) = 0;
  virtual void Attach(TriggerVolume& volume) = 0;
  virtual void Detach(TriggerVolume& volume) = 0;
  virtual void Changed(TriggerVolume& volume) = 0;
  virtual std::vector<Vec3> MeshHull(const MeshPtr& mesh) = 0;  // reduced once per mesh
  virtual std::vector<Vec3> ReducedHull(
      const std::vector<Vec3>& points) = 0;  // once per point list

  PhysicsSettings settings_;
};

}  // namespace host
