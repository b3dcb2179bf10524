#pragma once

#include <functional>

#include "host/Behaviour.h"
#include "host/Ref.h"

class Item;
namespace host {
class Animator;
class Transform;
}  // namespace host

// A pooled carrier of the slot bar: moves to the triple, parks its three items in its coffin
// places and plays its carry-off animation, whose end destroys them and calls the bar back.
// It is free while its object is inactive.
class SlotDestroyer : public host::Behaviour {
 public:
  // Scene-wired parts.
  host::Transform* _place1 = nullptr;  // coffin places
  host::Transform* _place2 = nullptr;
  host::Transform* _place3 = nullptr;
  host::Animator* _animator = nullptr;  // bool "Die" starts the carry-off

  host::Ref<Item> _item1;
  host::Ref<Item> _item2;
  host::Ref<Item> _item3;
  std::function<void()> _end;  // called once when the destroyer is deactivated

  bool IsFree() const;
  void Init(host::Transform& spawn, Item* i1, Item* i2, Item* i3, std::function<void()> end);
  // Animation events.
  void OnFrameNeedOpenDoor() {}
  void OnEndAnimation();
  void Deactive();

  void OnCreate() override;

  // Names of the animator parameter and events this component uses.
  static constexpr const char* DIE = "Die";
  static constexpr const char* OPEN_DOOR_EVENT = "OnFrameNeedOpenDoor";
  static constexpr const char* END_EVENT = "OnEndAnimation";
};
