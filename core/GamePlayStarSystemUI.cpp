/*
 * Keeps the star board and the combo slider up to date. Landing stars and the count-down both
 * write the board's number through SetStarNumber, and _countDowns settles who owns it: Lerp raises
 * the counter, and a batch that remembers an older value stops adding. Update drains the combo
 * timer and advances the count-down on game time; LateUpdate then places the slider base. Start
 * fills the star pool, without which batches still count but nothing flies.
 */
#include "core/GamePlayStarSystemUI.h"

#include <fmt/format.h>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/MovingStar.h"
#include "host/Canvas.h"
#include "host/Rect.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/Slider.h"
#include "host/Time.h"
#include "host/UI.h"
#include "host/UIText.h"

void GamePlayStarSystemUI::Start() {
  // A negative count is raised to 0 first, because the cast to size_t would turn it into a huge
  // reservation.
  _stars.reserve(static_cast<size_t>(std::max(starPoolCount, 0)));
  for (int32_t i = 0; i < starPoolCount && _starTemplate.build; ++i) {
    host::SceneObject& copy = host::Instantiate(_starTemplate);
    MovingStar* star = copy.GetComponent<MovingStar>();
    if (star == nullptr) break;  // a template without the flight: no pool
    star->Init(_starParents, this);
    _stars.push_back(star);
  }
  PinComboSlider();
}

void GamePlayStarSystemUI::SetStarNumber(int32_t number) {
  currentStar = number;
  if (_starBoardText != nullptr) _starBoardText->SetText(std::to_string(number));
}

void GamePlayStarSystemUI::SetCombo(int32_t number, float time) {
  // maxTimer is the divisor in Update, so both are set together: with 4 seconds, the slider stands
  // at 0.75 after one.
  currentTimer = maxTimer = time;
  if (_comboText != nullptr) _comboText->SetText(fmt::format("x{}", number));
  if (_comboSlider != nullptr) _comboSlider->SetValue(time > 0.0f ? 1.0f : 0.0f);
}

void GamePlayStarSystemUI::Update() {
  if (currentTimer > 0.0f) {
    // Stopping at exactly 0 lets the last pass write an empty slider before this branch goes
    // quiet.
    currentTimer = std::max(currentTimer - host::Time::DeltaTime(), 0.0f);
    if (_comboSlider != nullptr) _comboSlider->SetValue(currentTimer / maxTimer);
  }
  if (!IsLerp) return;
  lerpT += host::Time::DeltaTime();
  // A duration of 0 or less counts as finished, which avoids the division and ends the count on
  // the next Update.
  lerpF = lerpD > 0.0f ? lerpT / lerpD : 1.0f;
  if (lerpF < 1.0f) {
    // Counting 10 to 0 over 2 seconds, 0.6 seconds in gives a fraction of 0.3 and shows 7.
    const int32_t shown = host::RoundToInt(
        host::Lerp(static_cast<float>(lerpStart), static_cast<float>(lerpTarget), lerpF));
    if (shown != currentStar) SetStarNumber(shown);  // the text changes only with the number
    return;
  }
  // Written outright, so a long frame that overshoots the duration still ends on the exact target.
  SetStarNumber(lerpTarget);
  IsLerp = false;
  // Cleared before the call, so the end may start another count.
  std::function<void()> end = std::move(lerpEnd);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  lerpEnd = nullptr;
  if (end) end();
}

void GamePlayStarSystemUI::LateUpdate() {
  // The play camera is fitted again when the screen changes shape; the slider follows.
  PinComboSlider();
}

// Starting a count while another runs replaces it, and the earlier end callback is dropped
// uncalled.
void GamePlayStarSystemUI::Lerp(int32_t start, int32_t target, float time,
                                std::function<void()> _end) {
  lerpStart = start;
  lerpTarget = target;
  lerpD = time;
  lerpT = 0.0f;
  lerpF = 0.0f;
  lerpEnd = std::move(_end);
  IsLerp = true;
  ++_countDowns;
}

void GamePlayStarSystemUI::GoToZero(float t, std::function<void()> end) {
  Lerp(currentStar, 0, t, std::move(end));
}

MovingStar* GamePlayStarSystemUI::FreeStar() const {
  for (MovingStar* star : _stars) {
    if (!star->IsActive()) return star;
  }
  return nullptr;
}

host::Vec3 GamePlayStarSystemUI::StarBoardPoint() const {
  if (_starBoard == nullptr) return host::Vec3(0.0f);
  return _starBoard->TransformPoint(host::Vec3(_starBoard->LocalRect().Center(), 0.0f));
}

host::Routine GamePlayStarSystemUI::ShowStarToBoard(host::Vec3 spawnPoint, int32_t count,
                                                    std::function<void()> end) {
  // Shared with the stars in flight, which may land after this routine is gone.
  auto arrived = std::make_shared<int32_t>(0);
  // If a count-down starts after one of three stars has landed, the other two still count as
  // arrived but leave the board alone, and `end` is skipped.
  const uint32_t board = _countDowns;
  const auto arrive = [this, arrived, board] {
    // Counted before the board check, so the wait at the end of the routine finishes even after a
    // count-down.
    ++*arrived;
    if (board == _countDowns) SetStarNumber(currentStar + 1);
  };
  for (int32_t i = 0; i < count; ++i) {
    MovingStar* star = FreeStar();
    if (star == nullptr) {
      arrive();  // no picture to fly: the star is on the board at once
      // Skips the interval too, so stars without a picture are added without delay until one is
      // free again.
      continue;
    }
    star->Active(spawnPoint, StarBoardPoint(), arrive);
    co_await host::WaitForSeconds{STAR_INTERVAL};
  }
  while (*arrived < count) co_await host::NextFrame{};
  // A count of 0 or less gets here without waiting and calls `end` at once.
  if (end && board == _countDowns) end();
}

host::Vec3 GamePlayStarSystemUI::worldToUISpace(const host::Vec3& worldPos) const {
  return host::UI::WorldToCanvasPosition(
      _camera, _canvas != nullptr ? &_canvas->GetRectTransform() : nullptr, worldPos);
}

void GamePlayStarSystemUI::PinComboSlider() {
  if (_starComboSliderBase == nullptr || _starComboPlace == nullptr) return;
  host::Vec3 at = worldToUISpace(_starComboPlace->Position());
  if (_canvas != nullptr) {
    // Kept whole inside the canvas, which covers the screen.
    const host::Rect screen = _canvas->GetRectTransform().ScreenRect();
    const host::Rect own = _starComboSliderBase->ScreenRect();
    const host::Vec2 pivot = _starComboSliderBase->Pivot();
    // The pivot must stay far enough from each edge: a base 200 wide with pivot 0.5 on a screen
    // from 0 to 1080 may have x from 100 to 980.
    const host::Vec2 lo = screen.Min() + pivot * own.Size();
    const host::Vec2 hi = screen.Max() - (host::Vec2(1.0f) - pivot) * own.Size();
    // std::clamp needs lo <= hi. A base 1200 wide on that screen gives 600 and 480, so it is
    // centred at 540 instead.
    at.x = lo.x <= hi.x ? std::clamp(at.x, lo.x, hi.x) : screen.Center().x;
    at.y = lo.y <= hi.y ? std::clamp(at.y, lo.y, hi.y) : screen.Center().y;
  }
  host::Transform& base = _starComboSliderBase->GetTransform();
  if (base.Position() != at) base.SetPosition(at);
}
