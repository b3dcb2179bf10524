/*
 * Carries a matched pair away. Init parks the items and starts the animation, whose bound events
 * open the door and finally destroy the pair and free the carrier.
 */
#include "core/HoleDestoyer.h"

#include "core/Hole.h"
#include "core/Item.h"
#include "host/Animator.h"
#include "host/SceneObject.h"

void HoleDestoyer::OnCreate() {
  // The carry-off controller calls these by name at its chosen frames.
  if (_animator == nullptr) return;
  _animator->BindEvent(OPEN_DOOR_EVENT, [this] { OnFrameNeedOpenDoor(); });
  _animator->BindEvent(END_EVENT, [this] { OnEndAnimation(); });
}

bool HoleDestoyer::IsFree() const {
  return !GetObject().ActiveSelf();
}

void HoleDestoyer::Init(Item* i1, Item* i2) {
  _item1 = i1;
  _item2 = i2;
  GetObject().SetActive(true);
  i1->GoReadyForDie(*_place1, true);
  i2->GoReadyForDie(*_place2, true);
  if (_animator != nullptr) _animator->SetBool(DIE, true);
}

void HoleDestoyer::OnFrameNeedOpenDoor() {
  if (Hole != nullptr) Hole->OpenDoor();
}

void HoleDestoyer::OnEndAnimation() {
  // Either item may already be gone, so each reference is checked separately.
  if (Item* item = _item1.Get()) item->Destroy();
  if (Item* item = _item2.Get()) item->Destroy();
  Deactive();
}

void HoleDestoyer::Deactive() {
  // Reset before the object goes inactive, so the next Init raises the bool from false.
  if (_animator != nullptr) _animator->SetBool(DIE, false);
  GetObject().SetActive(false);
}
