#pragma once

#include "host/Behaviour.h"
#include "host/SceneObject.h"

// One place of the slot bar: where an item flies to, and a lock picture shown when the slot is
// beyond the usable ones.
class Slot : public host::Behaviour {
 public:
  host::Transform* MyTransform = nullptr;  // scene-wired: where the item stands
  host::SceneObject* LockObj = nullptr;    // scene-wired: the lock picture, may be absent
  bool IsLock = false;

  void Init(bool isLock) {
    IsLock = isLock;
    if (LockObj != nullptr) LockObj->SetActive(isLock);
  }
};
