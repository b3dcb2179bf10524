#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "host/Behaviour.h"
#include "host/Math.h"
#include "host/Ref.h"
#include "host/Routine.h"

class HoleParticle;
class Item;
class Slot;
class SlotDestroyer;
namespace host {
class Collider;
class SceneObject;
}  // namespace host

// The slot bar of mode Tripple: every tapped item goes into the bar, the items of a kind stand
// side by side, and as soon as three of a kind stand in it they glow, settle into their slots
// and are carried off by a pooled destroyer; the rest of the bar closes up. A full bar with no
// triple loses the level. The bar's trigger volume pushes back items dragged onto it.
class SlotsManager : public host::Behaviour {
 public:
  // The items of one kind in the bar, in bar order.
  struct ItemCount {
    int32_t ID = 0;
    std::vector<Item*> Items;
  };

  // Usable slots once the bar is active; the ones beyond show their lock.
  static constexpr int32_t ACTIVE_SLOT_COUNT = 7;
  // Seconds of game time between two looks at whether a triple stands in its slots.
  static constexpr float PLACE_POLL = 0.01f;
  // The plane (z, world) intruders are pushed away from.
  static constexpr float PUSH_PLANE_Z = -2.0f;
  // Items in the bar stand at this fraction of their size.
  static constexpr float SLOT_SCALE = 0.5f;

  // Scene-wired parts (set by the board builder before creation).
  host::Ref<host::SceneObject> Ground;  // the board part under the bar
  std::vector<Slot*> Slots;             // all slots, left to right
  std::vector<SlotDestroyer*> _destroyers;
  std::vector<HoleParticle*> _particles;

  std::vector<Slot*> ActiveSlots;
  int32_t currentActiveSlots = 0;
  std::vector<host::Ref<Item>> CurrentItems;  // entry i stands in ActiveSlots[i]
  int32_t matchedID = -1;                     // kind of the complete triple to carry off
  int32_t currentMatchingIndex = -1;          // kind whose triple is being carried off
  std::vector<int32_t> matchedIndexes;
  std::vector<host::Ref<Item>> _matchedItems;

  void Active();
  // Removes the bar and its board part (mode Normal).
  void Destroy();
  void TapOnItem(Item* i1);
  // The items of the kind that stands most often in the bar (the earliest such kind on a tie);
  // nothing while the session's SlotsInWork is set.
  std::optional<std::vector<Item*>> GetMatchPotentialItems();
  // Every item of the bar becomes a free board item again.
  void GetOutSlots();
  // One collider inside the trigger volume, every physics step.
  void CheckIntruder(host::Collider& other);

  void OnCreate() override;
  void OnTriggerStay(host::Collider& other) override { CheckIntruder(other); }

 private:
  void _SortItems();
  void _reArenging();
  void checkForMatching();
  void checkForGameOver();
  host::Routine waitForCheckItemForPlace(std::vector<host::Ref<Item>> items,
                                         std::function<void()> onPlace);
  void _matching();
  void EndOfCarryOff(const host::Vec3& point);
  static int32_t isThereInList(const std::vector<ItemCount>& list, int32_t id);
  bool InBar(const Item* item) const;
};
