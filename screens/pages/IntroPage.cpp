/*
 * Offers a level and takes it from press to start in a fixed order: payment, closing, hiding, then
 * OnPlay or the main manager. cantClick covers the whole way and is released here only when the
 * wallet refuses. startingLevel_ tells others that a hidden page means a level is coming, not a
 * dismissal.
 */
#include "screens/pages/IntroPage.h"

#include <string>

#include "core/GamePlay.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "host/UIText.h"
#include "screens/CoinSystem.h"

void IntroPage::Active(int32_t levelIndex, float time, int32_t cost) {
  costCoin = cost;
  levelIndex_ = levelIndex;
  startingLevel_ = false;
  Show();
  // The index is 0-based, so index 4 reads "Level 5".
  if (LevelText != nullptr) LevelText->SetText("Level " + std::to_string(levelIndex + 1));
  if (GoldenTimeText != nullptr)
    GoldenTimeText->SetText(GetTimeString(calculateGameTime(levelIndex)));
  if (CostText != nullptr) CostText->SetText("Cost:      " + std::to_string(cost));
}

void IntroPage::OnButtonClick() {
  if (cantClick) return;
  // Held while the wallet answers, so a second press cannot pay twice.
  cantClick = true;
  const auto start = [this] {
    // Stays set after the page hides, so NextLevelOffer does not open the offer again while the
    // level loads.
    startingLevel_ = true;
    Close(CLOSE_SECONDS, [this] {
      Hide();
      if (OnPlay) {
        OnPlay();
      } else if (MainManager* manager = MainManager::Instance()) {
        manager->PlayLevel(levelIndex_);
      }
    });
  };
  CoinSystem* wallet = CoinSystem::Instance();
  if (wallet == nullptr) {
    start();  // no wallet in this scene: nothing to charge
    return;
  }
  // The callback holds its own copy of start, so it still works if the answer comes after this
  // method has returned.
  wallet->Use(costCoin, [this, start](bool paid) {
    if (paid) {
      start();
    } else {
      cantClick = false;
    }
  });
}

void IntroPage::OnCloseClick() {
  cantClick = true;
  Close(CLOSE_SECONDS, [this] { Hide(); });
}

bool IntroPage::OnBackKey() {
  // While a payment or a close is under way, Escape is left unhandled.
  if (!IsShown() || cantClick) return false;
  OnCloseClick();
  return true;
}

int32_t IntroPage::calculateGameTime(int32_t levelIndex) {
  const LevelDataBase::Level& level = LevelDataBase::Instance().At(levelIndex);
  // The limit grows out of the mode and the level's item count; the cast drops any fraction of a
  // second.
  return static_cast<int32_t>(
      GamePlay::GameTimeFor(MainManager::CurrentGameMode(), level.Items.size()));
}

std::string IntroPage::GetTimeString(int32_t totalSeconds) {
  return GamePlay::GetTimeString(totalSeconds);
}
