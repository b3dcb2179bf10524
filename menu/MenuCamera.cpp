/*
 * Eases the object's z towards a target depth that MoveCamera shifts, leaving x and y alone.
 */
#include "menu/MenuCamera.h"

#include "host/Math.h"
#include "host/SceneObject.h"
#include "host/Time.h"

void MenuCamera::MoveCamera(float d) {
  _targetZ = host::Clamp(_targetZ + _moveSpeed * d, _minZ, _maxZ);
}

void MenuCamera::Update() {
  host::Vec3 p = GetTransform().Position();
  // Clamped again because SetTarget stores its value unchecked.
  p.z = host::Lerp(p.z, host::Clamp(_targetZ, _minZ, _maxZ), host::Time::DeltaTime() * _speed);
  GetTransform().SetPosition(p);
}
