/*
 * Pushes the bodies of free items while the trigger reports them, taking the direction from their
 * offset to the centre.
 */
#include "core/TornadoRepulsive.h"

#include "core/Item.h"
#include "host/Collider.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"

void TornadoRepulsive::OnCreate() {
  if (_myTransform == nullptr) _myTransform = &GetTransform();
}

void TornadoRepulsive::OnTriggerStay(host::Collider& other) {
  if (!other.GetObject().CompareTag(Item::FREE_TAG)) return;
  host::Rigidbody* body = other.AttachedRigidbody();
  if (body == nullptr) return;
  const host::Vec3 v = other.GetTransform().Position() - _myTransform->Position();
  const float d = glm::length(v);
  if (d <= 0.0f) return;  // dead centre: no direction to push in
  const host::Vec3 n = v / d;
  host::Vec3 force;
  if (d > _distanceToGoAway) {
    // With the offset along x and the axis along y, the push goes along z; for an item exactly on
    // the axis it is zero.
    force = glm::cross(n, glm::normalize(_myTransform->Up())) * _force;
  } else {
    force = n * (_force / 3.0f);
  }
  body->AddForce(force);
}
