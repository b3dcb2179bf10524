#include "screens/pages/Page.h"

#include <utility>

#include "host/Animator.h"
#include "host/SceneObject.h"
#include "screens/SfxsManager.h"

bool Page::IsShown() const {
  return GetObject().ActiveSelf();
}

void Page::Show() {
  cantClick = false;
  CancelInvokes();
  GetObject().SetActive(true);  // the animators start over in their opening state
}

void Page::Close(float seconds, std::function<void()> closingStep) {
  if (PageAnimator != nullptr) PageAnimator->SetTrigger("Close");
  if (DimAnimator != nullptr) DimAnimator->SetTrigger("Close");
  Invoke(seconds, [step = std::move(closingStep)] {
    if (step) step();
  });
}

void Page::Hide() {
  CancelInvokes();
  GetObject().SetActive(false);
}

void Page::PlayClick() {
  SfxsManager::PlayEffect(&SfxsManager::ClickButton);
}
