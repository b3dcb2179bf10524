#pragma once

#include <cstdint>
#include <vector>

#include "host/Behaviour.h"
#include "host/Ref.h"
#include "host/Routine.h"

class HoleDestoyer;
class HoleParticle;
class Item;
class PairTutorial;
namespace host {
class Animator;
class Collider;
class SceneObject;
class Transform;
}  // namespace host

// The pair hole of mode Normal: two places on the board. The first item to arrive takes the
// first place, an item of the same kind completes the pair in the second; the pair is then
// parked in a pooled destroyer that carries it off, and a pooled puff follows. Items arrive by
// a tap (the session hands them over) or by being dropped into the hole's trigger volume,
// which also pushes every other item away.
class Hole : public host::Behaviour {
 public:
  host::Ref<Item> FirstItem;
  host::Ref<Item> SecondItem;
  bool isMatching = false;      // a pair is being matched (steps 1-2 of the routine)
  bool isPowerUpMatch = false;  // a completed pair is locked in: taps ignored, intruders pushed
  int32_t _matching_id = -1;    // the kind being matched

  // Scene-wired parts (set by the board builder before creation).
  host::Ref<host::SceneObject> GroundObj;  // the board part under the hole
  host::Transform* _place1 = nullptr;      // where the first item flies to
  host::Transform* _place2 = nullptr;
  host::Animator* _animator = nullptr;  // trigger "Open": the door
  std::vector<HoleDestoyer*> _destroyers;
  std::vector<HoleParticle*> _particles;

  bool IsMatching() const { return isMatching; }

  // A tapped item (the session has counted the move already).
  void TapOnItem(Item* i1);
  // The lamp: lock the pair in, then add the items.
  void SetItems(Item* i1, Item* i2);
  void SetItem2(Item* i2);
  bool CanUseMatchPowerUp() const { return !isMatching; }
  // Removes the hole and its board part (mode Tripple).
  void Destroy();
  void OpenDoor();

  // Raised by an item in the first place when the player picks it up again.
  void Item_OnGrab(Item* obj);
  // One collider inside the trigger volume, every physics step.
  void CheckIntruder(host::Collider& other);

  void OnCreate() override;
  void OnTriggerStay(host::Collider& other) override { CheckIntruder(other); }
  void OnDestroy() override;

  // Seconds of game time between the steps of the matching routine.
  static constexpr float PARK_DELAY = 0.3f;
  static constexpr float COUNT_DELAY = 0.3f;
  static constexpr float PUFF_DELAY = 0.1f;

 private:
  void _AddItem(Item* item);
  host::Routine _matching(host::Ref<Item> i1, host::Ref<Item> i2);
  // The pair-mode lesson while it runs, else null.
  static PairTutorial* RunningTutorial();
  HoleDestoyer* GetFreeDestroyer() const;
  HoleParticle* GetFreeParticle() const;
};
