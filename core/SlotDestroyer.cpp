/*
 * Runs one carry-off from Init to the animation's end event, which leads through OnEndAnimation to
 * Deactive. The object's active flag doubles as the busy mark: Init sets it, Deactive clears it
 * and IsFree reads it.
 */
#include "core/SlotDestroyer.h"

#include <utility>

#include "core/Item.h"
#include "host/Animator.h"
#include "host/SceneObject.h"

void SlotDestroyer::OnCreate() {
  if (_animator == nullptr) return;
  _animator->BindEvent(OPEN_DOOR_EVENT, [this] { OnFrameNeedOpenDoor(); });
  _animator->BindEvent(END_EVENT, [this] { OnEndAnimation(); });
}

bool SlotDestroyer::IsFree() const {
  return !GetObject().ActiveSelf();
}

void SlotDestroyer::Init(host::Transform& spawn, Item* i1, Item* i2, Item* i3,
                         std::function<void()> end) {
  _end = std::move(end);
  GetTransform().SetPosition(spawn.Position());
  _item1 = i1;
  _item2 = i2;
  _item3 = i3;
  GetObject().SetActive(true);
  i1->GoReadyForDie(*_place1, false);
  i2->GoReadyForDie(*_place2, false);
  i3->GoReadyForDie(*_place3, false);
  if (_animator != nullptr) _animator->SetBool(DIE, true);
}

void SlotDestroyer::OnEndAnimation() {
  if (Item* item = _item1.Get()) item->Destroy();
  if (Item* item = _item2.Get()) item->Destroy();
  if (Item* item = _item3.Get()) item->Destroy();
  Deactive();
}

void SlotDestroyer::Deactive() {
  // Taken out before the call, so a second Deactive cannot finish the same triple twice.
  if (std::function<void()> end = std::exchange(_end, nullptr)) end();
  // The callback has run while the object is still active, so a match begun inside it finds this
  // carrier busy and takes another.
  if (_animator != nullptr) _animator->SetBool(DIE, false);
  GetObject().SetActive(false);
}
