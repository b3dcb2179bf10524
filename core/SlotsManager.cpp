/*
 * Takes a tapped item through the bar: TapOnItem appends it, _SortItems groups the kinds and picks
 * a triple, _reArenging sends the items to their slots, and checkForMatching starts a wait or
 * tests for game over. Once the triple has arrived, _matching hands it to a carrier, whose end
 * calls EndOfCarryOff, and that sorts again. matchedID and currentMatchingIndex steer this loop,
 * one triple at a time. Active must come first, since a bar without active slots refuses taps as
 * full.
 */
#include "core/SlotsManager.h"

#include <algorithm>
#include <utility>

#include "core/GamePlay.h"
#include "core/HoleParticle.h"
#include "core/Item.h"
#include "core/Slot.h"
#include "core/SlotDestroyer.h"
#include "host/Collider.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/World.h"

namespace {

// An entry whose item has been destroyed (this frame or before) no longer counts.
Item* Alive(const host::Ref<Item>& ref) {
  Item* item = ref.Get();
  return item != nullptr && !item->IsDestroying() ? item : nullptr;
}

void ClearSlotsInWork() {
  if (GamePlay* session = GamePlay::Instance()) session->SlotsInWork = false;
}

}  // namespace

void SlotsManager::OnCreate() {
  // Hidden carriers count as free, so this fills the pool; with no callback set yet, none runs.
  for (SlotDestroyer* destroyer : _destroyers) destroyer->Deactive();
}

void SlotsManager::Active() {
  GetObject().SetActive(true);
  currentActiveSlots = ACTIVE_SLOT_COUNT;
  ActiveSlots.clear();
  for (size_t i = 0; i < Slots.size(); ++i) {
    // With nine slots, indexes 0 to 6 become usable and 7 and 8 show their lock. With five, all
    // are usable, so later checks compare with ActiveSlots.size(), not the constant.
    const bool usable = static_cast<int32_t>(i) < currentActiveSlots;
    Slots[i]->Init(!usable);
    if (usable) ActiveSlots.push_back(Slots[i]);
  }
}

void SlotsManager::Destroy() {
  if (host::SceneObject* ground = Ground.Get()) host::Destroy(*ground);
  host::Destroy(GetObject());
}

// Callers rule out null first: an entry whose item is gone also yields null and would match it.
bool SlotsManager::InBar(const Item* item) const {
  return std::any_of(CurrentItems.begin(), CurrentItems.end(),
                     [item](const host::Ref<Item>& entry) { return entry.Get() == item; });
}

void SlotsManager::TapOnItem(Item* i1) {
  // An item already in the bar can be picked up and tapped again; it keeps its one entry.
  if (i1 == nullptr || InBar(i1)) return;
  if (CurrentItems.size() == ActiveSlots.size()) return;  // full: the item stays on the board
  CurrentItems.emplace_back(i1);
  _SortItems();
}

void SlotsManager::_SortItems() {
  // Dead entries go first, because the loops below and in _reArenging use the items without a null
  // check.
  std::erase_if(CurrentItems, [](const host::Ref<Item>& entry) { return Alive(entry) == nullptr; });
  // Kinds in the order of their first item; each kind's items move together to that place.
  std::vector<int32_t> kinds;
  for (const host::Ref<Item>& entry : CurrentItems) {
    if (std::find(kinds.begin(), kinds.end(), entry->ID) == kinds.end()) kinds.push_back(entry->ID);
  }
  std::vector<host::Ref<Item>> sorted;
  sorted.reserve(CurrentItems.size());
  // Tapping kinds 5, 2, 5 gives kinds {5, 2} and the bar order 5, 5, 2.
  for (int32_t kind : kinds) {
    int32_t count = 0;
    for (const host::Ref<Item>& entry : CurrentItems) {
      if (entry->ID != kind) continue;
      sorted.push_back(entry);
      ++count;
    }
    // The first complete triple is kept while it is pending; a second one is picked up by the sort
    // at the end of EndOfCarryOff.
    if (count == 3 && matchedID == -1) matchedID = kind;
  }
  CurrentItems = std::move(sorted);
  _reArenging();
  checkForMatching();
}

void SlotsManager::_reArenging() {
  const size_t n = std::min(CurrentItems.size(), ActiveSlots.size());
  for (size_t i = 0; i < n; ++i) {
    Item* item = CurrentItems[i].Get();
    item->RereveForHole(*ActiveSlots[i]->MyTransform);
    item->SetScale(true, SLOT_SCALE);
  }
  ClearSlotsInWork();
}

// matchedID names the triple found, currentMatchingIndex the one already in work. A tap during a
// carry-off sorts again and arrives here with both equal, so no second wait is started.
void SlotsManager::checkForMatching() {
  if (matchedID == -1) {
    checkForGameOver();
    ClearSlotsInWork();
    return;
  }
  if (matchedID == currentMatchingIndex) return;  // that triple is being carried off
  currentMatchingIndex = matchedID;
  matchedIndexes.clear();
  _matchedItems.clear();
  for (size_t i = 0; i < CurrentItems.size(); ++i) {
    if (CurrentItems[i]->ID != matchedID) continue;
    matchedIndexes.push_back(static_cast<int32_t>(i));
    _matchedItems.push_back(CurrentItems[i]);
  }
  for (const host::Ref<Item>& entry : _matchedItems) entry->GoingToMatch(true);
  StartRoutine(waitForCheckItemForPlace(_matchedItems, [this] { _matching(); }));
}

void SlotsManager::checkForGameOver() {
  // With seven slots, a seventh item that completes no triple ends the level. A triple in work
  // will free places, so a full bar does not lose then.
  if (currentMatchingIndex != -1 || CurrentItems.size() != ActiveSlots.size()) return;
  if (GamePlay* session = GamePlay::Instance()) session->GoGameOver();
}

// Both parameters are taken by value because the coroutine outlives the call and its frame must
// own them across the waits. All items must be in place in the same pass.
host::Routine SlotsManager::waitForCheckItemForPlace(std::vector<host::Ref<Item>> items,
                                                     std::function<void()> onPlace) {
  for (;;) {
    bool allInPlace = true;
    for (const host::Ref<Item>& entry : items) {
      const Item* item = entry.Get();
      if (item == nullptr) co_return;  // gone from under the wait: nothing left to carry off
      allInPlace = allInPlace && item->IsInHolePlace();
    }
    if (allInPlace) {
      onPlace();
      co_return;
    }
    co_await host::WaitForSeconds{PLACE_POLL};
  }
}

void SlotsManager::_matching() {
  SlotDestroyer* destroyer = nullptr;
  for (SlotDestroyer* candidate : _destroyers) {
    if (candidate->IsFree()) {
      destroyer = candidate;
      break;
    }
  }
  if (destroyer == nullptr) host::Log::Error("Not enough destroyer.");
  if (_matchedItems.size() != 3) return;
  Item* i1 = _matchedItems[0].Get();
  Item* i2 = _matchedItems[1].Get();
  Item* i3 = _matchedItems[2].Get();
  if (i1 == nullptr || i2 == nullptr || i3 == nullptr) return;
  // Copied now because OnEndAnimation destroys the items before the callback runs.
  const host::Vec3 point = i2->GetPos();  // the middle item: where the puff and the stars start
  if (destroyer != nullptr) {
    destroyer->Init(i2->GetTransform(), i1, i2, i3, [this, point] { EndOfCarryOff(point); });
    return;
  }
  // No carrier free: the triple goes at once, and the bar finishes as after a carry-off.
  i1->Destroy();
  i2->Destroy();
  i3->Destroy();
  EndOfCarryOff(point);
}

void SlotsManager::EndOfCarryOff(const host::Vec3& point) {
  const int32_t kind = matchedID;
  std::erase_if(CurrentItems, [kind](const host::Ref<Item>& entry) {
    const Item* item = entry.Get();
    return item != nullptr && item->ID == kind;
  });
  for (HoleParticle* puff : _particles) {
    if (!puff->IsFree()) continue;
    puff->Active(point);
    break;
  }
  if (GamePlay* session = GamePlay::Instance()) session->ItemMatched(kind, point);
  // Both must be reset before the sort, or it could neither pick the next triple nor reach the
  // game-over test.
  matchedID = -1;
  currentMatchingIndex = -1;
  _SortItems();
}

int32_t SlotsManager::isThereInList(const std::vector<ItemCount>& list, int32_t id) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].ID == id) return static_cast<int32_t>(i);
  }
  return -1;
}

// More than a query: the sort drops dead entries and can itself start a match or end the level. An
// empty bar gives an empty vector, not nullopt. Kinds 5, 5, 2, 2, 9 give the two items of kind 5.
std::optional<std::vector<Item*>> SlotsManager::GetMatchPotentialItems() {
  if (const GamePlay* session = GamePlay::Instance(); session != nullptr && session->SlotsInWork) {
    return std::nullopt;
  }
  _SortItems();
  std::vector<ItemCount> list;
  for (const host::Ref<Item>& entry : CurrentItems) {
    Item* item = entry.Get();
    const int32_t index = isThereInList(list, item->ID);
    if (index == -1) {
      list.push_back(ItemCount{item->ID, {item}});
    } else {
      list[static_cast<size_t>(index)].Items.push_back(item);
    }
  }
  if (list.empty()) return std::vector<Item*>{};
  // Largest first; the stable sort keeps bar order among equal counts.
  std::stable_sort(list.begin(), list.end(), [](const ItemCount& a, const ItemCount& b) {
    return a.Items.size() > b.Items.size();
  });
  return list.front().Items;
}

void SlotsManager::GetOutSlots() {
  for (const host::Ref<Item>& entry : CurrentItems) {
    if (Item* item = Alive(entry)) item->SetFreeFromSlots();
  }
  CurrentItems.clear();
}

void SlotsManager::CheckIntruder(host::Collider& other) {
  if (!other.GetObject().CompareTag(Item::FREE_TAG)) return;
  Item* item = other.GetObject().GetComponentInParent<Item>();
  if (item == nullptr || InBar(item)) return;
  const host::Vec3 p = item->GetPos();
  // Straight along z, away from the plane z = PUSH_PLANE_Z.
  item->GoAwayFromPoint(host::Vec3(p.x, p.y, PUSH_PLANE_Z));
}
