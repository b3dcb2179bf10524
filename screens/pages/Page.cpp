/*
 * Opens, closes and sells from a modal page, with the root object's active flag as the record of
 * whether it is open. Close starts the animations and schedules the closing step, so the page
 * still counts as shown until something hides it.
 */
#include "screens/pages/Page.h"

#include <utility>

#include "host/Animator.h"
#include "host/SceneObject.h"
#include "screens/CoinSystem.h"
#include "screens/SfxsManager.h"

bool Page::IsShown() const {
  return GetObject().ActiveSelf();
}

void Page::Show() {
  cantClick = false;
  // A closing step left over from an earlier Close would otherwise run on the reopened page.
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

void Page::Buy(int32_t price, std::function<void()> paid) {
  PlayClick();
  // Set before the wallet is asked, so a refusal that arrives inside Use can still clear it.
  cantClick = true;
  CoinSystem* wallet = CoinSystem::Instance();
  if (wallet == nullptr) {
    cantClick = false;
    return;
  }
  wallet->Use(price, [this, paid = std::move(paid)](bool taken) {
    PlayClick();
    if (!taken) {
      cantClick = false;
      return;
    }
    // cantClick stays set after a payment, so no second purchase starts while the page leaves; the
    // next Show clears it.
    if (paid) paid();
  });
}

void Page::PlayClick() {
  SfxsManager::PlayEffect(&SfxsManager::ClickButton);
}
