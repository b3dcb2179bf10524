#pragma once

#include <cstdint>

#include "host/Behaviour.h"
#include "host/Geometry.h"
#include "host/Ref.h"

class Item;

// Turns the single pointer into the play scene's gestures: a tap sends an item to the hole or
// the slot bar through the session controller; a drag carries it across the board on a
// horizontal grab plane and lets it fall where it is released.
class InputManager : public host::Behaviour {
 public:
  uint32_t _itemLayer = 0;     // layer mask the pick ray tests
  float _grabHeight = -1.0f;   // the grab plane is y = -_grabHeight
  float _tapTime = 0.25f;      // seconds: longest press that is still a tap (mode Normal)
  float _dragDistance = 0.4f;  // world units on the grab plane beyond which a press drags
  host::Ref<Item> _grabedItem;
  host::Plane _plane;
  float _planeDistanceRay = 0.0f;
  float touchTime = 0.0f;
  bool isDrag = false;
  host::Vec3 startTouchPos{0.0f};
  host::Vec3 pickUpPos{0.0f};

  static constexpr float PICK_DISTANCE = 500.0f;

  void OnCreate() override;
  void Update() override;

 private:
  void Pick(const host::Ray& ray, const host::Vec3& grabPoint);
  void Hold(const host::Vec3& grabPoint);
};
