#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/Behaviour.h"
#include "host/Math.h"

namespace host {
class Animator;
class AudioSource;
class RectTransform;
class UIText;
}  // namespace host

// Whether the coin counter is slid in; stored as a 32-bit integer.
enum class VisibilityState : int32_t { IsShowen = 0, IsHidden = 1 };

// The player's coin balance and the counter that shows it. The balance lives in the preference
// store under "Coin" and is read from there every time (no copy in memory); spending reports
// its result before it returns. While the counter is shown a change counts the label up (or
// down) from the old balance; while hidden the label jumps. One counter lives for the whole run
// and serves the menu and the play scene.
class CoinSystem : public host::Behaviour {
 public:
  static constexpr const char* COIN_PREFS_NAME = "Coin";

  static CoinSystem* Instance() { return _instance; }

  // The balance of a player who has none stored yet.
  int32_t DefualValue = 10000;
  // The counter's coin icon: where coin flights land.
  host::RectTransform* CoinPos = nullptr;
  host::UIText* CoinText = nullptr;
  host::AudioSource* UseSfx = nullptr;
  host::AudioSource* ErrorSfx = nullptr;
  host::AudioSource* AddSfx = nullptr;
  host::Animator* BaseAnimator = nullptr;   // bool "IsShowen": the counter slid in or out
  host::Animator* BoardAnimator = nullptr;  // trigger "Alert": a refused spend
  host::Animator* TextAnimator = nullptr;   // bool "Dance": the number counting
  float LerpDuration = 0.6f;                // seconds of game time a count-up takes

  int32_t Coin() const;
  void SetCoin(int32_t value);
  // Balances stored by the counters of this process so far: a reader that polls the balance
  // reads the store again only when this moved (the counter is the balance's only writer).
  static uint64_t Writes() { return _writes; }

  // Credits coins; the balance saturates at the largest 32-bit value. A negative amount is a
  // caller's mistake: logged, and nothing changes.
  void Add(int32_t value);
  // Spends coins when the balance covers them (a spend of exactly the balance leaves 0), else
  // plays the refusal and shakes the board; `onResult`, when given, hears which before Use
  // returns. A negative amount is refused without feedback and logged.
  void Use(int32_t value, std::function<void(bool)> onResult = {});

  VisibilityState CurrentState() const { return _currentState; }
  void SetCurrentState(VisibilityState state) { SetState(state); }
  void SetState(VisibilityState state);
  bool IsVisible() const { return _currentState == VisibilityState::IsShowen; }

  // Writes `coin` into the label at once; -1 stands for the current balance.
  void RefreshCoinText(int32_t coin = -1);
  // Counts the label from `start` to `end` over LerpDuration, then calls `result`.
  void goLerp(int32_t start, int32_t end, std::function<void()> result = {});
  bool IsCountingUp() const { return isLerp; }

  // Decimal with "," between groups of three digits: 1234567 -> "1,234,567", -1234 -> "-1,234".
  static std::string GetStringWithComma(int32_t n);
  // The centre of the counter's coin icon, in world units (screen pixels, z = 0).
  host::Vec3 GetWorldCoinPos() const;

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowChange(int32_t from, int32_t to);
  // Ends a running count-up on its target: the label shows it and the result is called.
  void FinishCount();

  static inline CoinSystem* _instance = nullptr;
  static inline uint64_t _writes = 0;

  VisibilityState _currentState = VisibilityState::IsHidden;
  std::function<void(bool)> Use_onResult;
  int32_t lerpStart = 0;
  int32_t lerpTarget = 0;
  int32_t lerpCurrent = 0;
  float lerpT = 0.0f;  // seconds
  float lerpF = 0.0f;
  std::function<void()> goLerp_result;
  bool isLerp = false;
};
