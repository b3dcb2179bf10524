/*
 * Two writers share one label through ShowSeconds: LateUpdate follows the session's time, and
 * Update runs a number down once Lerp has been called. Lerp sets _disabledTimer so that they do
 * not overwrite each other, and Active hands the label back to the live clock. isEnd makes the end
 * of time reach the session once until AddTime re-arms it.
 */
#include "screens/pages/GameTimePage.h"

#include <utility>

#include "core/GamePlay.h"
#include "host/Animator.h"
#include "host/Math.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/UIText.h"

void GameTimePage::Active() {
  _disabledTimer = false;
  if (GoldenBonusObj != nullptr) GoldenBonusObj->SetActive(false);
  GetObject().SetActive(true);
  if (const GamePlay* session = GamePlay::Instance())
    ShowSeconds(host::RoundToInt(session->GetTime()));
}

void GameTimePage::Hide() {
  GetObject().SetActive(false);
}

void GameTimePage::GoToZero(float t, std::function<void()> end) {
  // Starts from _time, which LateUpdate keeps up to date.
  Lerp(_time, 0, t, std::move(end));
}

void GameTimePage::Lerp(int32_t start, int32_t target, float time, std::function<void()> end) {
  lerpStart = start;
  lerpTarget = target;
  lerpD = time;
  lerpT = 0.0f;
  lerpF = 0.0f;
  lerpEnd = std::move(end);
  _disabledTimer = true;
  if (MoveTextAnimator != nullptr) MoveTextAnimator->SetBool("Dance", true);
  IsLerp = true;
}

void GameTimePage::AddTime() {
  // If the session still has no time left, the LateUpdate below reports the end again.
  isEnd = false;
  LateUpdate();
}

void GameTimePage::Update() {
  if (!IsLerp) return;
  lerpT += host::Time::DeltaTime();
  lerpF = lerpD > 0.0f ? lerpT / lerpD : 1.0f;
  if (lerpF < 1.0f) {
    // From 40 to 0 over 2 seconds, the label reads 30 after half a second.
    const float shown =
        host::Lerp(static_cast<float>(lerpStart), static_cast<float>(lerpTarget), lerpF);
    ShowSeconds(host::RoundToInt(shown));
    return;
  }
  IsLerp = false;
  if (MoveTextAnimator != nullptr) MoveTextAnimator->SetBool("Dance", false);
  ShowSeconds(0);
  // Emptied before the call, so the callback may start another run-down with its own end.
  if (lerpEnd) std::exchange(lerpEnd, nullptr)();
}

void GameTimePage::LateUpdate() {
  GamePlay* session = GamePlay::Instance();
  if (isEnd || session == nullptr) return;
  _time = host::RoundToInt(session->GetTime());
  // The rounded value counts: 0.4 seconds left is already 0 and ends the clock.
  if (_time <= 0) {
    _time = 0;
    // Set before OutOfTime, so an AddTime made during that call is not undone here.
    isEnd = true;
    session->OutOfTime();  // opens the out-of-time page only while playing
  }
  if (!_disabledTimer) ShowSeconds(_time);
}

void GameTimePage::ShowSeconds(int32_t seconds) {
  if (GoldenTimeText == nullptr || seconds == labelSeconds_) return;
  labelSeconds_ = seconds;
  GoldenTimeText->SetText(GamePlay::GetTimeString(seconds));
}
