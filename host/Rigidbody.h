#pragma once

#include <cstdint>

#include "host/Component.h"
#include "host/Math.h"

namespace host {

struct BodySlot;
class PhysicsWorld;
struct PhysicsBackend;

// How AddForce reads its vector.
enum class ForceMode {
  Force,           // newtons, spread over the next step: Δv = F / m · dt
  Acceleration,    // m/s², spread over the next step, whatever the mass: Δv = a · dt
  Impulse,         // N·s, at once: Δv = J / m
  VelocityChange,  // m/s, at once, whatever the mass
};

// Creation parameters of a rigid body.
struct RigidbodyDef {
  float mass = 1.0f;          // kg
  float drag = 0.0f;          // 1/s: every step the velocity is multiplied by 1 / (1 + drag · dt)
  float angularDrag = 0.05f;  // 1/s, the same law for the angular velocity
  bool isKinematic = false;   // moved only by MovePosition/MoveRotation or its transform
  bool useGravity = true;
  bool freezeRotation = false;  // contacts and forces never turn it
};

// Makes its object a simulated body: the colliders on the object and below it are its shape,
// and after every physics step the body's pose is written to the object's transform. A
// kinematic body pushes dynamic bodies and is not pushed; it follows MovePosition, MoveRotation
// and its transform. Moving the transform of a dynamic body teleports it (its velocity stays).
//
// The centre of mass is the object's origin and the inertia that of the shape's bounding box.
// Velocity, sleeping state and pose are those of the last physics step, or what was last set.
// Inputs (forces, velocities, moves) wait for the next physics step, which applies them in
// the order: teleport from the transform, moves, velocities, forces. The step damps the old
// velocity by the drag before it adds gravity and forces, so one step of a force F on mass m
// changes the velocity by exactly F / m · dt.
class Rigidbody : public Component {
 public:
  explicit Rigidbody(const RigidbodyDef& def = {}) : def_(def) {}

  float Mass() const { return def_.mass; }
  void SetMass(float kilograms);
  float Drag() const { return def_.drag; }
  void SetDrag(float perSecond);
  float AngularDrag() const { return def_.angularDrag; }
  void SetAngularDrag(float perSecond);
  bool IsKinematic() const { return def_.isKinematic; }
  void SetIsKinematic(bool kinematic);
  bool UseGravity() const { return def_.useGravity; }
  void SetUseGravity(bool use);
  bool FreezeRotation() const { return def_.freezeRotation; }
  void SetFreezeRotation(bool freeze);

  // A kinematic body's velocities are those its moves give it; setting them does nothing.
  // Switching a body from kinematic to dynamic keeps the velocity its last move gave it.
  Vec3 Velocity() const { return velocity_; }  // m/s
  void SetVelocity(const Vec3& velocity);
  Vec3 AngularVelocity() const { return angularVelocity_; }  // rad/s about world axes
  void SetAngularVelocity(const Vec3& angularVelocity);

  // The body's pose: its object's world pose.
  Vec3 Position() const;
  Quat Rotation() const;
  // Moves a kinematic body there during the next step (bodies it meets are pushed); a dynamic
  // body is put there at the next step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  // Adds to what the next step applies; see ForceMode. Wakes the body.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  // A sleeping body is not simulated until something touches, moves or pushes it.
  bool IsSleeping() const { return sleeping_; }
  void WakeUp();

 protected:
  void OnAttach() override;
  void OnDetach() override;
  void OnActiveChanged(bool active) override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsBackend;

  // Inputs waiting for the next step.
  enum Pending : uint8_t {
    SET_VELOCITY = 1,
    SET_ANGULAR_VELOCITY = 2,
    MOVE_POSITION = 4,
    MOVE_ROTATION = 8,
    ADD_FORCE = 16,
    WAKE = 32,
  };
  void Changed();            // a setting the body is built from changed
  void Pend(uint8_t input);  // one of Pending

  RigidbodyDef def_;
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  Vec3 force_{0.0f};    // N, for the next step
  Vec3 impulse_{0.0f};  // N·s, for the next step
  Vec3 movePosition_{0.0f};
  Quat moveRotation_ = IdentityQuat();
  uint8_t pending_ = 0;
  bool sleeping_ = false;
  BodySlot* slot_ = nullptr;  // the simulation's record, while attached
};

}  // namespace host
