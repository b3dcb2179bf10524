/*
 * Pauses the session, shows the level and the price, and then leads out one of two ways: to the
 * menu, or through a purchase back into the same level. Both handlers test cantClick first, so a
 * page already closing takes no further press.
 */
#include "screens/pages/GameOverPage.h"

#include <string>

#include "ads/AdsManager.h"
#include "core/GamePlay.h"
#include "core/Informations.h"
#include "core/Scenes.h"
#include "host/UIText.h"

void GameOverPage::Active(int32_t levelNumber) {
  if (GamePlay* session = GamePlay::Instance()) session->IsPuase = true;
  if (ClearButtonPriceText != nullptr)
    ClearButtonPriceText->SetText(std::to_string(Informations::Instance().CLEAR_BOXES_PRICE));
  // The level index 0 reads as "Level 1".
  if (LevelText != nullptr)
    LevelText->SetText("Level " + std::to_string(levelNumber + 1) + "\nFailed");
  Show();
  // Nothing is granted for watching it.
  if (auto* ads = Monetization::Ads::AdsManager::Instance()) ads->TryShowingRV(nullptr);
}

void GameOverPage::OnButtonClick() {
  if (cantClick) return;
  PlayClick();
  cantClick = true;
  Close(CLOSE_SECONDS, [] { Scenes::Load(SceneEnum::Menu, true); });
}

void GameOverPage::OnCleatSlotClick() {
  if (cantClick) return;
  Buy(Informations::Instance().CLEAR_BOXES_PRICE, [this] {
    // The session is looked up again in each callback, as it may be gone by the time the callback
    // runs.
    if (GamePlay* session = GamePlay::Instance()) {
      session->GetOutSlots();
      session->CurrentState = GameState::GamePlay;
    }
    // IsPuase stays set until this closing step, although the state is back to play already.
    Close(PURCHASE_CLOSE_SECONDS, [this] {
      if (GamePlay* session = GamePlay::Instance()) session->IsPuase = false;
      Hide();
    });
  });
}

bool GameOverPage::OnBackKey() {
  if (!IsShown()) return false;
  OnButtonClick();
  return true;
}
