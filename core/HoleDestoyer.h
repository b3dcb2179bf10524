#pragma once

#include "host/Behaviour.h"
#include "host/Ref.h"

class Hole;
class Item;
namespace host {
class Animator;
class Transform;
}  // namespace host

// A pooled carrier of the hole: parks a matched pair in its two coffin places and plays its
// carry-off animation, whose events open the hole's door and, at the end, destroy the pair.
// It is free while its object is inactive.
class HoleDestoyer : public host::Behaviour {
 public:
  // Scene-wired parts.
  host::Transform* _place1 = nullptr;  // coffin places
  host::Transform* _place2 = nullptr;
  host::Animator* _animator = nullptr;  // bool "Die" starts the carry-off
  ::Hole* Hole = nullptr;               // the owning hole, given at the hole's creation

  host::Ref<Item> _item1;
  host::Ref<Item> _item2;

  bool IsFree() const;
  void Init(Item* i1, Item* i2);
  // Animation events.
  void OnFrameNeedOpenDoor();
  void OnEndAnimation();
  void Deactive();

  void OnCreate() override;

  // Names of the animator parameter and events this component uses.
  static constexpr const char* DIE = "Die";
  static constexpr const char* OPEN_DOOR_EVENT = "OnFrameNeedOpenDoor";
  static constexpr const char* END_EVENT = "OnEndAnimation";
};
