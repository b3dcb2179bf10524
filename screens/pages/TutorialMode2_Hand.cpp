#include "screens/pages/TutorialMode2_Hand.h"

#include "core/GameMode.h"
#include "core/Item.h"
#include "core/MainManager.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "screens/pages/TutorialMode2.h"
#include "screens/pages/TutorialSupport.h"

bool TutorialMode2_Hand::IsDone() {
  return tutorial::IsDone(TutorialMode2::IS_DONE_KEY);
}

void TutorialMode2_Hand::SetIsDone(bool done) {
  tutorial::SetIsDone(TutorialMode2::IS_DONE_KEY, done);
}

void TutorialMode2_Hand::Start() {
  if (!tutorial::RunStarted()) return;
  const MainManager* manager = MainManager::Instance();
  if (manager != nullptr && manager->CurrentLevelIndex == 0 &&
      MainManager::CurrentGameMode() == GameMode::Tripple) {
    if (!TargetItem) ShowHand(false);  // until the session points it
    return;
  }
  // The triple-mode lesson's flag is that lesson's own to clear: the hand leaves it alone.
  host::Destroy(GetObject());
}

void TutorialMode2_Hand::SetTarget(Item* target) {
  TargetItem = target;
  ShowHand(target != nullptr);
  LateUpdate();  // over its item from the first frame it shows
}

void TutorialMode2_Hand::Deactive() {
  SetIsDone(true);
  host::Destroy(GetObject());
}

host::Vec3 TutorialMode2_Hand::worldToUISpace(const host::Canvas* canvas, const host::Vec3& p) {
  return tutorial::worldToUISpace(canvas, p);
}

void TutorialMode2_Hand::ShowHand(bool shown) {
  if (Hand != nullptr && Hand->GetObject().ActiveSelf() != shown)
    Hand->GetObject().SetActive(shown);
}

void TutorialMode2_Hand::LateUpdate() {
  const Item* target = TargetItem.Get();
  if (target == nullptr) {
    ShowHand(false);  // its item has gone
    return;
  }
  if (Hand != nullptr) tutorial::PlaceOver(*Hand, MyCanvas, *target);
}
