#pragma once

#include <cstdint>
#include <functional>

#include "host/Behaviour.h"

namespace host {
class Animator;
class SceneObject;
class UIText;
}  // namespace host

// The clock of the play screen, on its own object: shows the session's seconds left, tells the
// session when they run out, and can run its number down to zero for the win page. The label
// follows the seconds every frame after all updates (a late step), so it agrees with the
// session's countdown of the same frame.
class GameTimePage : public host::Behaviour {
 public:
  host::UIText* GoldenTimeText = nullptr;
  host::SceneObject* GoldenBonusObj = nullptr;  // a bonus badge, hidden when the clock opens
  host::Animator* MoveTextAnimator = nullptr;   // bool "Dance" while the number runs down

  int32_t _time = 0;            // seconds last shown
  bool isEnd = false;           // the end has been reported
  bool _disabledTimer = false;  // the live clock no longer writes the label

  // Run-down state.
  int32_t lerpStart = 0;
  int32_t lerpTarget = 0;
  float lerpT = 0.0f;  // seconds, scaled
  float lerpD = 0.0f;
  float lerpF = 0.0f;
  bool IsLerp = false;
  std::function<void()> lerpEnd;

  void Active();
  void Hide();
  // Runs the shown seconds down to 0 over `t` seconds, then calls `end`; the live clock stops
  // writing the label for good.
  void GoToZero(float t, std::function<void()> end);
  void Lerp(int32_t start, int32_t target, float time, std::function<void()> end);
  // Re-arms an ended clock after bought time and shows the new seconds at once.
  void AddTime();

  void Update() override;
  void LateUpdate() override;

 private:
  void ShowSeconds(int32_t seconds);

  int32_t labelSeconds_ = -1;  // what the label says, so an unchanged second is not rewritten
};
