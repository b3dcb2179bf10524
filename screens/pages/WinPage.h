#pragma once

#include <cstdint>

#include "host/Routine.h"
#include "screens/pages/Page.h"

class GameTimePage;
namespace host {
class Animator;
class RectTransform;
class SceneObject;
class UIText;
}  // namespace host

// The page of a won level: the coin reward, with the time bonus and then the star bonus
// counted into it (coins flying from the clock and from the star board to the number), and a
// continue button that credits the total shown and leaves for the menu.
class WinPage : public Page {
 public:
  host::SceneObject* CoinObj = nullptr;        // the reward's group
  host::SceneObject* GoldenCoinObj = nullptr;  // the badge of a golden win
  host::UIText* CoinText = nullptr;
  host::UIText* LevelText = nullptr;
  host::RectTransform* CoinRewardStartPos = nullptr;  // the reward number
  host::RectTransform* MovesCoinPos = nullptr;        // by the play screen's clock
  host::RectTransform* _starPoint = nullptr;          // by the play screen's star board
  GameTimePage* MoveBoard = nullptr;
  host::Animator* CoinValueAnimator = nullptr;  // trigger "Dance": a bounce when a count ends

  int32_t reward = 0;                   // credited on continue
  bool canContune = false;              // the time count-up is over
  bool canContuneStarComplete = false;  // the star count-up is over
  int32_t _allCoin = 0;
  int32_t _starCount = 0;
  int32_t _coinBeforeStar = 0;

  // levelNumber is 0-based; coinRewardWithMoves is the total, stars included.
  void Active(int32_t levelNumber, int32_t coinReward, int32_t coinRewardWithMoves, int32_t moves,
              bool haveCoinMove, int32_t starCount, bool isGolden);
  // Continue.
  void OnButtonClick();

 private:
  host::Routine TimeCountUp(int32_t coinRewardWithMoves, int32_t coinReward, int32_t moves);
  void StarStep();
  host::Routine StarCountUp();
  void ShowCoin(int32_t coins);
  // Launches `count` coins from `from` to the reward number, landing in a second.
  void FlyCoins(const host::RectTransform* from, int32_t count) const;
};
