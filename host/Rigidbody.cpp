/*
 * Holds a body's settings and waiting inputs and notifies the physics world of them; the
 * simulation itself runs elsewhere. Settings go through Changed and inputs through Pend, and
 * either reaches the world only while `slot_` is set. Values are stored before the notice is sent,
 * so those set without a slot remain in the fields.
 */
#include "host/Rigidbody.h"

#include "host/PhysicsWorld.h"
#include "host/SceneObject.h"

namespace host {

// Settings the body is built from: the world rebuilds it before the next step.
void Rigidbody::Changed() {
  if (slot_ != nullptr) PhysicsWorld::Current().Changed(*this);
}

void Rigidbody::SetMass(float kilograms) {
  // An equal value returns early and asks for no rebuild; the other setting methods do the same.
  if (def_.mass == kilograms) return;
  def_.mass = kilograms;
  Changed();
}

void Rigidbody::SetDrag(float perSecond) {
  if (def_.drag == perSecond) return;
  def_.drag = perSecond;
  Changed();
}

void Rigidbody::SetAngularDrag(float perSecond) {
  if (def_.angularDrag == perSecond) return;
  def_.angularDrag = perSecond;
  Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (def_.isKinematic == kinematic) return;
  def_.isKinematic = kinematic;
  Changed();
}

void Rigidbody::SetUseGravity(bool use) {
  if (def_.useGravity == use) return;
  def_.useGravity = use;
  Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  if (def_.freezeRotation == freeze) return;
  def_.freezeRotation = freeze;
  Changed();
}

// Inputs: kept here and handed to the simulation at the next step.

void Rigidbody::Pend(uint8_t input) {
  // Bits add up, so different kinds of input can wait for the same step.
  pending_ |= input;
  if (slot_ != nullptr) PhysicsWorld::Current().Pending(*this);
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  // Velocity() returns this value at once, before any step has run.
  velocity_ = velocity;
  Pend(SET_VELOCITY);
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
  angularVelocity_ = angularVelocity;
  Pend(SET_ANGULAR_VELOCITY);
}

Vec3 Rigidbody::Position() const {
  return GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
  return GetTransform().Rotation();
}

void Rigidbody::MovePosition(const Vec3& position) {
  // A second move before the step replaces the first, whereas forces add up.
  movePosition_ = position;
  Pend(MOVE_POSITION);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  moveRotation_ = glm::normalize(rotation);
  Pend(MOVE_ROTATION);
}

// Reduces the four modes to two sums, one of forces and one of impulses. The modes that ignore
// mass are multiplied by the mass at the time of the call: an acceleration of 3 on a 2 kg body
// adds 6 N, and a later SetMass does not rescale it.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      force_ += force * def_.mass;
      break;
    case ForceMode::Impulse:
      impulse_ += force;
      break;
    case ForceMode::VelocityChange:
      impulse_ += force * def_.mass;
      break;
  }
  Pend(ADD_FORCE);
}

void Rigidbody::WakeUp() {
  // Cleared here so that IsSleeping reads false before the next step.
  sleeping_ = false;
  Pend(WAKE);
}

void Rigidbody::OnAttach() {
  PhysicsWorld::Current().Attach(*this);
}

void Rigidbody::OnDetach() {
  PhysicsWorld::Current().Detach(*this);
}

void Rigidbody::OnActiveChanged(bool active) {
  // Switching on and switching off both ask for the same rebuild as a changed setting.
  Changed();
}

}  // namespace host
