#pragma once

#include "host/Behaviour.h"

namespace host {
class Camera;
class Transform;
}  // namespace host

// A camera that eases along z towards a target depth within limits.
class MenuCamera : public host::Behaviour {
 public:
  host::Camera* Cam = nullptr;
  host::Transform* CamTransform = nullptr;
  float _speed = 5.0f;  // 1/s, the share of the way covered per second
  float _minZ = 0.0f;
  float _maxZ = 250.0f;
  float _targetZ = 0.0f;
  float _moveSpeed = 1.0f;  // depth per unit of MoveCamera

  void SetTarget(float t) { _targetZ = t; }
  void MoveCamera(float d);

  void Update() override;
};
