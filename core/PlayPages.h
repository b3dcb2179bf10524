#pragma once

#include <cstdint>
#include <functional>

#include "host/Behaviour.h"
#include "host/Event.h"

enum class PowerUp;
struct WinReward;

// The pages of the play screen as the session reaches them: the clock, the win page, and the
// pages that end a level or sell a second chance. The pages read the session, the catalogue and
// the economy table, so they sit above the core; the core names here what it calls, and the
// play scene's builder hands the session the component that holds the pages. Each operation
// stands for the page operation of the same name.
class PlayPages : public host::Behaviour {
 public:
  // The clock: Active() when a level with a clock starts; hidden on tutorial levels; AddTime()
  // re-arms it after a purchase of time (its end flag cleared and its label refreshed at once).
  virtual void GameTimePage_Active() = 0;
  virtual void GameTimePage_Hide() = 0;
  virtual void GameTimePage_AddTime() = 0;

  // The win page, with the reward the session worked out.
  virtual void WinPage_Active(const WinReward& reward) = 0;

  // The slot bar is full: the page that offers to clear it for coins (levelNumber 0-based).
  virtual void GameOverPage_Active(int32_t levelNumber) = 0;
  virtual void GameOverPage_Deactive() = 0;

  // Out of moves and out of time: `onClose` runs when the page closes, after a purchase or a
  // give-up; OnBuyDone is raised after a successful purchase, before the page closes.
  virtual void OutOfMovesPage_Active(std::function<void()> onClose) = 0;
  virtual void OutOfMovesPage_Deactive() = 0;
  virtual host::Event<>& OutOfMovesPage_OnBuyDone() = 0;
  virtual void OutOfTimePage_Active(std::function<void()> onClose) = 0;
  virtual host::Event<>& OutOfTimePage_OnBuyDone() = 0;

  // The power-up shop, opened for one power-up with a close callback. It declines while another
  // page holds the game (the session's IsPuase): false, and `onClose` never runs. OnBuyDone is
  // raised after a pack is bought, before the page closes.
  virtual bool PowerUpPage_Active(PowerUp type, std::function<void()> onClose) = 0;
  virtual host::Event<>& PowerUpPage_OnBuyDone() = 0;
};
