/*
 * Keeps the coin balance in the preference store and plays its changes on a counter. Add and Use
 * read the balance, store the new one through SetCoin and then hand both numbers to ShowChange,
 * which sets the label at once or starts a count that Update advances each frame. During a count
 * the label trails the stored balance, so code that needs the amount must ask Coin, not the label.
 */
#include "screens/CoinSystem.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "host/RectTransform.h"
#include "host/Time.h"
#include "host/UIText.h"

namespace {

constexpr int32_t DEVELOPMENT_CREDIT = 1000;  // coins per press of left Control

void Play(host::AudioSource* source) {
  if (source != nullptr) source->Play();
}

}  // namespace

void CoinSystem::OnCreate() {
  _instance = this;
  RefreshCoinText();
  SetState(VisibilityState::IsHidden);
}

void CoinSystem::OnDestroy() {
  // Only the registered counter clears the pointer, so destroying an older one leaves a newer one
  // registered.
  if (_instance == this) _instance = nullptr;
}

int32_t CoinSystem::Coin() const {
  return host::Prefs::GetInt(COIN_PREFS_NAME, DefualValue);
}

void CoinSystem::SetCoin(int32_t value) {
  host::Prefs::SetInt(COIN_PREFS_NAME, value);
  // Counts writes rather than changes: storing the same balance again moves it too.
  ++_writes;
}

void CoinSystem::Add(int32_t value) {
  if (value < 0) {
    host::Log::Error(fmt::format("Cannot add a negative amount of coins ({}).", value));
    return;
  }
  Play(AddSfx);
  const int32_t before = Coin();
  // Stops at the 32-bit limit instead of wrapping: 2147483600 plus 100 is stored as 2147483647.
  const int32_t after = host::SaturatingAdd(before, value);
  SetCoin(after);
  ShowChange(before, after);
}

void CoinSystem::Use(int32_t value, std::function<void(bool)> onResult) {
  Use_onResult = std::move(onResult);
  bool spent = false;
  if (value < 0) {
    host::Log::Error(fmt::format("Cannot use a negative amount of coins ({}).", value));
  } else if (static_cast<int64_t>(Coin()) - value < 0) {
    Play(ErrorSfx);
    if (BoardAnimator != nullptr) BoardAnimator->SetTrigger("Alert");
  } else {
    Play(UseSfx);
    const int32_t before = Coin();
    // Cannot overflow: the checks above leave a value between 0 and the balance, so 1000 less 300
    // gives 700 and the result is never negative.
    const int32_t after = before - value;
    SetCoin(after);
    ShowChange(before, after);
    spent = true;
  }
  // Taken out first: the callback may spend again and store a callback of its own.
  if (std::function<void(bool)> result = std::exchange(Use_onResult, {})) result(spent);
}

// While shown, the count starts from the stored balance before the change, not from the number on
// the label. Two credits of 50 on a balance of 100 start the second count at 150, even if the
// label had only reached 120.
void CoinSystem::ShowChange(int32_t from, int32_t to) {
  if (_currentState == VisibilityState::IsHidden) {
    FinishCount();  // a count still running would overwrite the label on its next frame
    RefreshCoinText(to);
  } else {
    goLerp(from, to);
  }
}

// A count already running is left alone: it goes on to its target after the counter is hidden.
void CoinSystem::SetState(VisibilityState state) {
  _currentState = state;
  if (BaseAnimator != nullptr)
    BaseAnimator->SetBool("IsShowen", state == VisibilityState::IsShowen);
}

void CoinSystem::RefreshCoinText(int32_t coin) {
  if (CoinText != nullptr) CoinText->SetText(GetStringWithComma(coin == -1 ? Coin() : coin));
}

// There is one count at a time: a new one replaces a running one together with its result.
void CoinSystem::goLerp(int32_t start, int32_t end, std::function<void()> result) {
  lerpStart = start;
  lerpTarget = end;
  lerpCurrent = start;
  goLerp_result = std::move(result);
  lerpT = 0.0f;
  lerpF = 0.0f;
  if (TextAnimator != nullptr) TextAnimator->SetBool("Dance", true);
  isLerp = true;
}

void CoinSystem::FinishCount() {
  if (!isLerp) return;
  isLerp = false;
  lerpCurrent = lerpTarget;
  if (CoinText != nullptr) CoinText->SetText(GetStringWithComma(lerpCurrent));
  if (TextAnimator != nullptr) TextAnimator->SetBool("Dance", false);
  // Called last and taken out first, so the result may start another count through goLerp without
  // this one's cleanup undoing it.
  if (std::function<void()> result = std::exchange(goLerp_result, {})) result();
}

void CoinSystem::Update() {
  if (host::BuildInfo::IsDebug() && host::Input::GetKeyDown(host::Key::LeftControl)) {
    Add(DEVELOPMENT_CREDIT);
  }
  if (!isLerp) return;
  lerpT += host::Time::DeltaTime();
  // A duration of zero or less ends on the first frame rather than dividing by it.
  lerpF = LerpDuration > 0.0f ? lerpT / LerpDuration : 1.0f;
  if (lerpF >= 1.0f) {
    FinishCount();
    return;
  }
  // In double: the span of two 32-bit balances does not fit in 32 bits, nor exactly in a float.
  const double span = static_cast<double>(lerpTarget) - static_cast<double>(lerpStart);
  // Halfway, 0.3 s into the default 0.6 s, a change from 1000 to 1050 shows 1025. The fraction is
  // below 1 here, so the value lies between the two balances and fits the cast.
  lerpCurrent = static_cast<int32_t>(std::nearbyint(static_cast<double>(lerpStart) + span * lerpF));
  if (CoinText != nullptr) CoinText->SetText(GetStringWithComma(lerpCurrent));
}

std::string CoinSystem::GetStringWithComma(int32_t n) {
  // In 64 bits: the magnitude of the smallest 32-bit value does not fit in 32.
  const std::string digits = std::to_string(std::llabs(static_cast<long long>(n)));
  std::string out = n < 0 ? "-" : "";
  // Room for the digits, their commas and a sign: 7 digits reserve 7 + 2 + 1 = 10, the length of
  // "-1,234,567".
  out.reserve(digits.size() + digits.size() / 3 + 1);
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, this one included, are a multiple of
    // three: 1234567 gets them at i = 1 and i = 4, with 6 and 3 left. The test on i keeps 123456
    // from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

host::Vec3 CoinSystem::GetWorldCoinPos() const {
  if (CoinPos == nullptr) return host::Vec3(0.0f);
  const host::Rect local = CoinPos->LocalRect();
  host::Vec3 world = CoinPos->TransformPoint(host::Vec3(local.Center(), 0.0f));
  world.z = 0.0f;
  return world;
}
