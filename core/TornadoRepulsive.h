#pragma once

#include "host/Behaviour.h"

namespace host {
class Transform;
}

// The tornado's force field, on the object that carries its trigger volume: every physics step
// each free item inside the volume is pushed around the tornado's axis, or, within
// `_distanceToGoAway` of its centre, straight out at a third of the force. Items reserved for
// the hole or the bar (tag "UsedItem") and bodiless colliders are left alone.
class TornadoRepulsive : public host::Behaviour {
 public:
  host::Transform* _myTransform = nullptr;  // the field's centre and axis (its own object's)
  float _force = 0.0f;                      // newtons, spread over one physics step
  float _distanceToGoAway = 0.0f;           // world units

  void OnCreate() override;
  void OnTriggerStay(host::Collider& other) override;
};
