#pragma once

#include <cstdint>
#include <functional>

#include "core/PlayPages.h"

class GameOverPage;
class GameTimePage;
class OutOfMovesPage;
class OutOfTimePage;
class PauseSystem;
class PowerUpShopPage;
class WinPage;

// The pages of the play screen, as the session reaches them, and the desktop's Escape key:
// it closes the open page that has a close button (resume on the pause page, give up on the
// pages of a lost level, close on the shop), and pauses a level in play when no page is open.
class GamePlayPages : public PlayPages {
 public:
  GameTimePage* _gameTimePage = nullptr;
  WinPage* _winPage = nullptr;
  GameOverPage* _gameOverPage = nullptr;
  OutOfMovesPage* _outOfMovesPage = nullptr;
  OutOfTimePage* _outOfTimePage = nullptr;
  PauseSystem* _pauseSystem = nullptr;
  PowerUpShopPage* _powerUpShopPage = nullptr;

  void GameTimePage_Active() override;
  void GameTimePage_Hide() override;
  void GameTimePage_AddTime() override;
  void WinPage_Active(const WinReward& reward) override;
  void GameOverPage_Active(int32_t levelNumber) override;
  void GameOverPage_Deactive() override;
  void OutOfMovesPage_Active(std::function<void()> onClose) override;
  void OutOfMovesPage_Deactive() override;
  host::Event<>& OutOfMovesPage_OnBuyDone() override;
  void OutOfTimePage_Active(std::function<void()> onClose) override;
  host::Event<>& OutOfTimePage_OnBuyDone() override;
  bool PowerUpPage_Active(PowerUp type, std::function<void()> onClose) override;
  host::Event<>& PowerUpPage_OnBuyDone() override;

  // Escape, or the phone's back button.
  void OnBackKey();

  void Update() override;

 private:
  host::Event<> noPage_;  // what a buy handler is added to when a page was not built
};
