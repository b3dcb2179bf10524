/*
 * Runs one ad at a time through Present, Update and OnCloseClick, with the static _showing as the
 * lock. Present freezes game time and notes the real time of opening; Update derives the
 * countdown, the bar and the close button from the time elapsed since then. OnCloseClick restores
 * the time scale and frees the lock before it tells the opener. Nothing here depends on scaled
 * time, which stands still while the ad is up.
 */
#include "screens/pages/HouseAdPage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/UIImage.h"
#include "host/UIText.h"

using Monetization::Ads::HouseAdFormat;

void HouseAdPage::OnCreate() {
  if (Content != nullptr) Content->SetActive(false);
}

void HouseAdPage::OnDestroy() {
  // Destroyed while showing, the page still gives the time scale and the lock back; the close
  // callback is not run.
  if (IsShown()) Restore();
}

bool HouseAdPage::Present(HouseAdFormat format, std::function<void()> closed) {
  // A refusal comes before any state is touched, so the ad already up keeps its callback and its
  // saved time scale.
  if (_showing != nullptr || format == HouseAdFormat::Banner) return false;
  _showing = this;
  closed_ = std::move(closed);
  seconds_ = format == HouseAdFormat::RewardedVideo ? RewardedSeconds : InterstitialSeconds;
  shownAt_ = host::Time::UnscaledTimeExact();
  countdownShown_ = 0;
  // Whatever held the game before (a page's pause) holds it again after.
  heldTimeScale_ = host::Time::TimeScale();
  host::Time::SetTimeScale(0.0f);
  FillTexts(format);
  // Counted after the texts are chosen: the first show has 0 and promotes the other mode, the next
  // has 1 and promotes the levels. Rewarded shows count too.
  ++shows_;
  if (Content != nullptr) Content->SetActive(true);
  if (CloseButton != nullptr) CloseButton->SetActive(false);
  // Run at once, so the first frame does not show the last ad's countdown and bar.
  Update();
  return true;
}

void HouseAdPage::FillTexts(HouseAdFormat format) {
  const bool triples = MainManager::CurrentGameMode() == GameMode::Tripple;
  const LevelDataBase& catalogue = LevelDataBase::Instance();
  const int32_t levels = static_cast<int32_t>(catalogue.Levels.size());
  // With 40 levels, a current level of 5 gives 6, and 40 is clamped to 39 and gives 40. The inner
  // max keeps the upper bound at 0 for an empty catalogue, as clamp needs bounds in order.
  const int32_t next = std::clamp(catalogue.CurrentLevel(), 0, std::max(levels - 1, 0)) + 1;
  std::string kind = format == HouseAdFormat::RewardedVideo ? "Video" : "Ad";
  std::string title, body;
  if (format == HouseAdFormat::RewardedVideo) {
    title = "Beat level " + std::to_string(next);
    body = "Match fast to keep your combo going:\nevery chain of matches earns more stars.";
  } else if (shows_ % 2 == 0) {
    title = triples ? "Try Pairs mode" : "Try Triples mode";
    body = triples ? "Drop two alike into the hole.\nSwitch modes on the map."
                   : "Fill the bar with threes of a kind.\nSwitch modes on the map.";
  } else {
    title = "Level " + std::to_string(next) + " is waiting";
    // With 40 levels and level 6 next, 34 are ahead.
    const int32_t ahead = std::max(levels - next, 0);
    body = std::to_string(ahead) + (ahead == 1 ? " more level" : " more levels") +
           " to beat.\nStars from every win fill your chest.";
  }
  if (Kind != nullptr) Kind->SetText(kind);
  if (Title != nullptr) Title->SetText(title);
  if (Body != nullptr) Body->SetText(body);
}

bool HouseAdPage::CanClose() const {
  return IsShown() && host::Time::UnscaledTimeExact() - shownAt_ >= seconds_;
}

void HouseAdPage::Update() {
  if (!IsShown()) return;
  const double elapsed = host::Time::UnscaledTimeExact() - shownAt_;
  const bool over = elapsed >= seconds_;
  if (Countdown != nullptr) {
    Countdown->GetObject().SetActive(!over);
    // Rounded up: of 5 seconds, 0.2 elapsed still reads 5 and 4.5 elapsed reads 1. The floor of 1
    // keeps "Close in 0" from being written.
    const int left = std::max(static_cast<int>(std::ceil(seconds_ - elapsed)), 1);
    if (left != countdownShown_) {  // a new text once a second, not every frame
      countdownShown_ = left;
      Countdown->SetText("Close in " + std::to_string(left));
    }
  }
  // A count of no length fills the bar at once instead of dividing by zero.
  if (Progress != nullptr)
    Progress->SetFillAmount(seconds_ > 0.0f ? std::min(1.0f, static_cast<float>(elapsed / seconds_))
                                            : 1.0f);
  if (Track != nullptr) Track->SetActive(!over);
  if (CloseButton != nullptr && over && !CloseButton->ActiveSelf()) CloseButton->SetActive(true);
}

void HouseAdPage::OnCloseClick() {
  // Uses the same limit as Update, so a click that arrives early by another way is ignored.
  if (!CanClose()) return;
  Restore();
  if (Content != nullptr) Content->SetActive(false);
  // Moved out and emptied before the call, so the callback may present the next ad and store a new
  // one in closed_.
  std::function<void()> closed = std::move(closed_);
  closed_ = nullptr;
  if (closed) closed();
}

void HouseAdPage::Restore() {
  host::Time::SetTimeScale(heldTimeScale_);
  if (_showing == this) _showing = nullptr;
}
