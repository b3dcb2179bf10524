/*
 * Collects two items and sends them off as a match. Taps, the power-up calls and the trigger
 * volume all meet in _AddItem, which fills the first place, then the second, and starts _matching.
 * That routine passes the pair to a free HoleDestoyer, empties the places, reports to the session
 * and plays a puff. isPowerUpMatch shuts out taps and intruders until the report is done.
 */
#include "core/Hole.h"

#include "core/GamePlay.h"
#include "core/HoleDestoyer.h"
#include "core/HoleParticle.h"
#include "core/Item.h"
#include "core/PlayTutorials.h"
#include "host/Animator.h"
#include "host/Collider.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "screens/SfxsManager.h"

void Hole::OnCreate() {
  for (HoleDestoyer* destroyer : _destroyers) {
    // The carrier needs this pointer to open the door; deactivating it marks it as free.
    destroyer->Hole = this;
    destroyer->Deactive();
  }
}

void Hole::OnDestroy() {
  // Only a lone first item carries the handler, and it may outlive the hole.
  if (Item* first = FirstItem.Get()) first->OnGrab().Remove(this, &Hole::Item_OnGrab);
}

void Hole::TapOnItem(Item* i1) {
  if (i1 == nullptr || isPowerUpMatch) return;
  Item* first = FirstItem.Get();
  if (first == nullptr) {
    _AddItem(i1);
  } else if (SecondItem) {
    // A pair completed by dropping does not set isPowerUpMatch, so a full hole is checked for here
    // as well.
    return;
  } else if (i1->ID == first->ID) {
    isPowerUpMatch = true;
    _AddItem(i1);
  } else {
    SfxsManager::PlayEffect(&SfxsManager::WrongMatch);
  }
}

void Hole::SetItems(Item* i1, Item* i2) {
  // Expects an empty hole: _AddItem goes by which places are taken and does not compare kinds.
  isPowerUpMatch = true;
  _AddItem(i1);
  _AddItem(i2);
}

void Hole::SetItem2(Item* i2) {
  // Expects a first item in place; otherwise i2 would become the first.
  isPowerUpMatch = true;
  _AddItem(i2);
}

void Hole::_AddItem(Item* item) {
  if (item == nullptr) return;
  Item* first = FirstItem.Get();
  if (first == nullptr) {
    FirstItem = item;
    item->RereveForHole(*_place1);
    // While the item waits alone, picking it up must free the place again.
    item->OnGrab().Add(this, &Hole::Item_OnGrab);
    SfxsManager::PlayEffect(&SfxsManager::DropInHole);
    if (PairTutorial* tutorial = RunningTutorial())
      tutorial->ShowSecondPage(GamePlay::Instance()->GetSisterItem(item));
    return;
  }
  SecondItem = item;
  item->RereveForHole(*_place2);
  first->GoingToMatch(false);
  // From here the routine relies on the pair, so a grab may no longer empty the first place.
  first->OnGrab().Remove(this, &Hole::Item_OnGrab);
  item->GoingToMatch(false);
  StartRoutine(_matching(first, item));
  SfxsManager::PlayEffect(&SfxsManager::Matched);
  if (PairTutorial* tutorial = RunningTutorial()) tutorial->Deactive();
}

void Hole::Item_OnGrab(Item* obj) {
  if (obj == nullptr || obj != FirstItem.Get()) return;
  obj->OnGrab().Remove(this, &Hole::Item_OnGrab);
  FirstItem = nullptr;
  if (PairTutorial* tutorial = RunningTutorial()) tutorial->ShowFirstPage();
}

PairTutorial* Hole::RunningTutorial() {
  GamePlay* session = GamePlay::Instance();
  return session != nullptr && session->IsTutorial ? session->TutorialClass.Get() : nullptr;
}

host::Routine Hole::_matching(host::Ref<Item> i1, host::Ref<Item> i2) {
  isMatching = true;
  // Copied before the waits, because the items may be destroyed by the time the match is reported.
  _matching_id = i1 ? i1->ID : -1;
  co_await host::WaitForSeconds{PARK_DELAY};

  if (HoleDestoyer* destroyer = GetFreeDestroyer()) {
    if (i1 && i2) destroyer->Init(i1.Get(), i2.Get());
  } else {
    // No carrier free: the pair goes at once, as the end of a carry-off would take it.
    if (i1) i1->Destroy();
    if (i2) i2->Destroy();
  }
  co_await host::WaitForSeconds{COUNT_DELAY};

  // Emptied before the report, so session code running inside ItemMatched finds both places free.
  // This comes 0.6 seconds of game time into the routine, the puff at 0.7.
  FirstItem = nullptr;
  SecondItem = nullptr;
  if (GamePlay* session = GamePlay::Instance())
    session->ItemMatched(_matching_id, host::Vec3(0.0f));
  // Cleared after the report, so CanUseMatchPowerUp stays false during it; a new pair may start
  // before the puff.
  isMatching = false;
  isPowerUpMatch = false;
  co_await host::WaitForSeconds{PUFF_DELAY};

  if (HoleParticle* puff = GetFreeParticle()) puff->Active();
}

HoleDestoyer* Hole::GetFreeDestroyer() const {
  for (HoleDestoyer* destroyer : _destroyers) {
    if (destroyer->IsFree()) return destroyer;
  }
  host::Log::Error("Not enough destroyer.");
  return nullptr;
}

HoleParticle* Hole::GetFreeParticle() const {
  for (HoleParticle* puff : _particles) {
    if (puff->IsFree()) return puff;
  }
  return nullptr;
}

void Hole::CheckIntruder(host::Collider& other) {
  if (!other.GetObject().CompareTag(Item::FREE_TAG)) return;
  Item* item = other.GetObject().GetComponentInParent<Item>();
  if (item == nullptr) return;
  Item* first = FirstItem.Get();
  Item* second = SecondItem.Get();
  if (isPowerUpMatch) {
    // While locked, even an item in the player's hand is pushed away.
    if (item != first && item != second) item->GoAwayFromPoint(GetTransform().Position());
    return;
  }
  if (first == nullptr) {
    // An item held over the empty hole is taken only once it is released.
    if (!item->IsInHand()) _AddItem(item);
    return;
  }
  if (item == first || item == second || item->IsInHand()) return;
  if (second == nullptr && item->ID == first->ID) {
    _AddItem(item);
    return;
  }
  // Reached by a released item of another kind, or by any released outsider when both places are
  // taken.
  item->GoAwayFromPoint(GetTransform().Position());
}

void Hole::Destroy() {
  if (host::SceneObject* ground = GroundObj.Get()) host::Destroy(*ground);
  host::Destroy(GetObject());
}

void Hole::OpenDoor() {
  if (_animator != nullptr) _animator->SetTrigger("Open");
}
