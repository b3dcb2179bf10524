/*
 * Passes the session's calls on to the concrete pages and routes the Escape key. A page that was
 * not built turns its call into nothing, so the session needs no null checks of its own. Escape is
 * offered to the pause system first, then to the first open page, and pauses the level only when
 * neither is there to take it.
 */
#include "screens/pages/GamePlayPages.h"

#include <utility>

#include "core/GamePlay.h"
#include "host/Input.h"
#include "screens/pages/GameOverPage.h"
#include "screens/pages/GameTimePage.h"
#include "screens/pages/PauseSystem.h"
#include "screens/pages/PowerUpShopPage.h"
#include "screens/pages/SecondChancePage.h"
#include "screens/pages/WinPage.h"

void GamePlayPages::GameTimePage_Active() {
  if (_gameTimePage != nullptr) _gameTimePage->Active();
}

void GamePlayPages::GameTimePage_Hide() {
  if (_gameTimePage != nullptr) _gameTimePage->Hide();
}

void GamePlayPages::GameTimePage_AddTime() {
  if (_gameTimePage != nullptr) _gameTimePage->AddTime();
}

void GamePlayPages::WinPage_Active(const WinReward& reward) {
  if (_winPage == nullptr) return;
  _winPage->Active(reward.levelIndex, reward.coinReward, reward.total, reward.moves,
                   reward.haveCoinMove, reward.starCount, false);
}

void GamePlayPages::GameOverPage_Active(int32_t levelNumber) {
  if (_gameOverPage != nullptr) _gameOverPage->Active(levelNumber);
}

void GamePlayPages::GameOverPage_Deactive() {
  if (_gameOverPage != nullptr) _gameOverPage->Deactive();
}

void GamePlayPages::OutOfMovesPage_Active(std::function<void()> onClose) {
  // Without the page, onClose is dropped and not called.
  if (_outOfMovesPage != nullptr) _outOfMovesPage->Active(std::move(onClose));
}

void GamePlayPages::OutOfMovesPage_Deactive() {
  if (_outOfMovesPage != nullptr) _outOfMovesPage->Deactive();
}

host::Event<>& GamePlayPages::OutOfMovesPage_OnBuyDone() {
  // The session can subscribe without asking whether the page exists: noPage_ takes the handler,
  // and this class never fires it.
  return _outOfMovesPage != nullptr ? _outOfMovesPage->OnBuyDone : noPage_;
}

void GamePlayPages::OutOfTimePage_Active(std::function<void()> onClose) {
  if (_outOfTimePage != nullptr) _outOfTimePage->Active(std::move(onClose));
}

host::Event<>& GamePlayPages::OutOfTimePage_OnBuyDone() {
  return _outOfTimePage != nullptr ? _outOfTimePage->OnBuyDone : noPage_;
}

bool GamePlayPages::PowerUpPage_Active(PowerUp type, std::function<void()> onClose) {
  // False when there is no shop page or the page itself refuses to open. With no shop page,
  // onClose is not called, so the caller has to go on from the return value.
  return _powerUpShopPage != nullptr && _powerUpShopPage->Active(type, std::move(onClose));
}

host::Event<>& GamePlayPages::PowerUpPage_OnBuyDone() {
  return _powerUpShopPage != nullptr ? _powerUpShopPage->OnBuyDone : noPage_;
}

void GamePlayPages::OnBackKey() {
  // True means the pause system used up the key, so no page below may react to the same press.
  if (_pauseSystem != nullptr && _pauseSystem->OnBackKey()) return;
  // The order decides which page gets the key if several are shown: the shop comes first, the win
  // page last. The casts give the list one element type.
  for (Page* page : {static_cast<Page*>(_powerUpShopPage), static_cast<Page*>(_outOfMovesPage),
                     static_cast<Page*>(_outOfTimePage), static_cast<Page*>(_gameOverPage),
                     static_cast<Page*>(_winPage)}) {
    if (page != nullptr && page->IsShown()) {
      page->OnBackKey();  // the win page has no close button: Escape does nothing there
      // Returns whatever the page answered; otherwise a page that ignores the key, because it is
      // closing for example, would have the pause page opened over it.
      return;
    }
  }
  if (_pauseSystem != nullptr) _pauseSystem->Pause();
}

void GamePlayPages::Update() {
  if (host::Input::GetKeyDown(host::Key::Escape)) OnBackKey();
}
