#include "screens/pages/WinPage.h"

#include <algorithm>
#include <string>

#include "core/GamePlay.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "host/Animator.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/UIText.h"
#include "screens/CoinVisualizer.h"
#include "screens/pages/GameTimePage.h"

namespace {

constexpr float COUNT_SECONDS = 1.0f;  // the clock's and the star board's run-down, the flights
constexpr float STEP_SECONDS = 0.1f;   // between two steps of the number
// A count-up takes at most this many steps (4 s). Stars grow with the square of a chain's
// length, so a large level's star count-up at one step per four stars would hold the page for
// minutes; past the bound each step adds more and the last one shows the exact total.
constexpr int32_t MOST_STEPS = 40;

// The steps of a count-up of `amount` coins meant to take `wanted` steps: how many, and what
// each adds (integer division, at least one step).
struct CountSteps {
  int32_t count;
  int32_t step;
};
CountSteps StepsOf(int32_t wanted, int32_t amount) {
  const int32_t count = std::clamp(wanted, 1, MOST_STEPS);
  return {count, amount / count};
}

host::Vec3 WorldOf(const host::RectTransform* anchor) {
  return anchor != nullptr ? anchor->GetTransform().Position() : host::Vec3(0.0f);
}

}  // namespace

void WinPage::Active(int32_t levelNumber, int32_t coinReward, int32_t coinRewardWithMoves,
                     int32_t moves, bool haveCoinMove, int32_t starCount, bool isGolden) {
  if (GoldenCoinObj != nullptr) GoldenCoinObj->SetActive(isGolden);
  if (LevelText != nullptr)
    LevelText->SetText("Level " + std::to_string(levelNumber + 1) + " Complete");
  _allCoin = coinRewardWithMoves;
  _starCount = starCount;
  _coinBeforeStar = coinRewardWithMoves - starCount;
  canContune = false;
  canContuneStarComplete = false;
  StopAllRoutines();
  Show();
  if (coinReward == 0) {
    // Nothing to count and nothing to credit: continue is open at once.
    reward = 0;
    if (CoinObj != nullptr) CoinObj->SetActive(false);
    canContune = true;
    canContuneStarComplete = true;
    return;
  }
  // The number ends on the total, stars included, with or without a time bonus; that total is
  // what continue credits.
  reward = coinRewardWithMoves;
  if (CoinObj != nullptr) CoinObj->SetActive(true);
  ShowCoin(coinReward);
  if (haveCoinMove) {
    StartRoutine(TimeCountUp(coinRewardWithMoves, coinReward, moves));
  } else {
    canContune = true;
    StarStep();
  }
}

host::Routine WinPage::TimeCountUp(int32_t coinRewardWithMoves, int32_t coinReward, int32_t moves) {
  const CountSteps steps = StepsOf(moves, coinRewardWithMoves - coinReward - _starCount);
  const int32_t count = moves > 0 ? steps.count : 0;
  const int32_t step = moves > 0 ? steps.step : 0;
  if (MoveBoard != nullptr) MoveBoard->GoToZero(COUNT_SECONDS, nullptr);
  FlyCoins(MovesCoinPos, count);
  co_await host::WaitForSeconds{COUNT_SECONDS};
  for (int32_t i = 0; i < count; ++i) {
    ShowCoin(coinReward + step * (i + 1));
    co_await host::WaitForSeconds{STEP_SECONDS};
  }
  ShowCoin(coinRewardWithMoves - _starCount);
  canContune = true;
  if (CoinValueAnimator != nullptr) CoinValueAnimator->SetTrigger("Dance");
  StarStep();
}

void WinPage::StarStep() {
  if (_starCount > 0) {
    StartRoutine(StarCountUp());
  } else {
    canContuneStarComplete = true;
  }
}

host::Routine WinPage::StarCountUp() {
  const auto [count, step] = StepsOf(_starCount / 4, _allCoin - _coinBeforeStar);
  if (GamePlay* session = GamePlay::Instance()) session->StarBoardGoZero(COUNT_SECONDS, nullptr);
  FlyCoins(_starPoint, count);
  co_await host::WaitForSeconds{COUNT_SECONDS};
  for (int32_t i = 0; i < count; ++i) {
    ShowCoin(_coinBeforeStar + step * (i + 1));
    co_await host::WaitForSeconds{STEP_SECONDS};
  }
  ShowCoin(_allCoin);
  canContuneStarComplete = true;
  if (CoinValueAnimator != nullptr) CoinValueAnimator->SetTrigger("Dance");
}

void WinPage::OnButtonClick() {
  if (!canContune || !canContuneStarComplete || cantClick) return;
  cantClick = true;
  if (reward != 0) {
    if (MainManager* manager = MainManager::Instance())
      manager->AddCoin(reward, WorldOf(CoinRewardStartPos));
  }
  PlayClick();
  Close(CLOSE_SECONDS, [] { Scenes::Load(SceneEnum::Menu, true); });
}

void WinPage::ShowCoin(int32_t coins) {
  if (CoinText != nullptr) CoinText->SetText(std::to_string(coins));
}

void WinPage::FlyCoins(const host::RectTransform* from, int32_t count) const {
  if (count <= 0) return;
  if (CoinVisualizer* flights = CoinVisualizer::Instance())
    flights->ShowCoin(WorldOf(from), WorldOf(CoinRewardStartPos), count, COUNT_SECONDS, nullptr);
}
