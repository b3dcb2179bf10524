#pragma once

#include "host/Behaviour.h"
#include "host/Event.h"

namespace host {
class Transform;
}

// The board's frame: three invisible walls kept on the play area's far and side edges, so
// items cannot leave the screen. Follows every camera fit.
class Environment : public host::Behaviour {
 public:
  host::Transform* TopColTransform = nullptr;
  host::Transform* RightColTransform = nullptr;
  host::Transform* LeftColTransform = nullptr;

  void PlaceWalls();

  void Start() override;
  void OnDestroy() override;

 private:
  host::Subscription _subscription;
};
