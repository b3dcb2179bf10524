/*
 * Runs the two-page pair lesson as a small state: which page is shown and which item the glow
 * follows. Start either removes the object or raises IsTutorial and waits with both pages hidden;
 * the page changes and the end then come from calls to ShowFirstPage, ShowSecondPage and Deactive.
 */
#include "screens/pages/Tutorial.h"

#include "core/GameMode.h"
#include "core/GamePlay.h"
#include "core/Item.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "screens/pages/TutorialSupport.h"

bool Tutorial::IsDone() {
  return tutorial::IsDone(IS_DONE_KEY);
}

void Tutorial::SetIsDone(bool done) {
  tutorial::SetIsDone(IS_DONE_KEY, done);
}

void Tutorial::Start() {
  if (!tutorial::RunStarted()) return;
  TargetItem = nullptr;
  GamePlay* session = GamePlay::Instance();
  if (!tutorial::Needed(IS_DONE_KEY, GameMode::Normal)) {
    // Cleared before the object goes, so the session does not wait on a lesson that will not run.
    if (session != nullptr) session->IsTutorial = false;
    host::Destroy(GetObject());
    return;
  }
  if (session != nullptr) session->IsTutorial = true;
  ShowOnly(nullptr);
}

void Tutorial::ShowOnly(host::SceneObject* page) {
  if (FirstPage != nullptr) FirstPage->SetActive(page == FirstPage);
  if (SecondPage != nullptr) SecondPage->SetActive(page == SecondPage);
  // The glow needs a live target as well as the second page, so callers must set TargetItem before
  // calling this.
  if (ObjectGlowObj != nullptr) ObjectGlowObj->SetActive(page == SecondPage && TargetItem);
}

void Tutorial::ShowFirstPage() {
  TargetItem = nullptr;
  ShowOnly(FirstPage);
}

void Tutorial::ShowSecondPage(Item* item) {
  TargetItem = item;
  ShowOnly(SecondPage);
  LateUpdate();  // over its item from the first frame it shows
}

void Tutorial::Deactive() {
  // Stored as done before the object is destroyed; later pair levels then skip the lesson, though
  // the first level still shows it.
  SetIsDone(true);
  if (GamePlay* session = GamePlay::Instance()) session->IsTutorial = false;
  host::Destroy(GetObject());
}

host::Vec3 Tutorial::worldToUISpace(const host::Canvas* canvas, const host::Vec3& p) {
  return tutorial::worldToUISpace(canvas, p);
}

void Tutorial::LateUpdate() {
  // The reference gives null when no item is set or the item no longer exists, so the pointer is
  // fetched anew each frame.
  const Item* target = TargetItem.Get();
  if (target == nullptr) {
    // Its item has gone: nothing left to point at.
    if (ObjectGlowObj != nullptr && ObjectGlowObj->ActiveSelf()) ObjectGlowObj->SetActive(false);
    return;
  }
  if (ObjectGlowRect == nullptr) return;
  tutorial::PlaceOver(*ObjectGlowRect, MyCanvas, *target);
}
