#pragma once

#include <functional>

#include "ads/HouseAdSource.h"
#include "host/Behaviour.h"

namespace host {
class SceneObject;
class UIText;
class UIImage;
}  // namespace host

// The full-screen house ad, on a run-wide canvas above the play screen and its pages: it
// promotes one of the game's own modes or the player's next levels, counts down in real time
// and shows its close button when the count is over. The game stands still under it (time
// scale 0, restored on the close), and the pause page cannot open over it.
class HouseAdPage : public host::Behaviour {
 public:
  host::SceneObject* Content = nullptr;  // the dim, the panel and all on it; hidden when idle
  host::UIText* Kind = nullptr;          // "Ad" or "Rewarded video", small, above the title
  host::UIText* Title = nullptr;
  host::UIText* Body = nullptr;
  host::UIText* Countdown = nullptr;
  host::SceneObject* Track = nullptr;        // the progress bar's track, gone with the count
  host::UIImage* Progress = nullptr;         // on the track, fills up over the countdown
  host::SceneObject* CloseButton = nullptr;  // shown when the count is over
  float InterstitialSeconds = 5.0f;          // real time
  float RewardedSeconds = 8.0f;              // real time

  // The page a show goes to while one is up, or null.
  static HouseAdPage* Showing() { return _showing; }

  // Puts the ad up; false when one already is. `closed` runs once, on the close.
  bool Present(Monetization::Ads::HouseAdFormat format, std::function<void()> closed);
  bool IsShown() const { return _showing == this; }
  bool CanClose() const;
  void OnCloseClick();

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The promotion of this showing: a mode the player is not in, or the levels ahead.
  void FillTexts(Monetization::Ads::HouseAdFormat format);
  void Restore();

  std::function<void()> closed_;
  double shownAt_ = 0.0;    // unscaled time
  int countdownShown_ = 0;  // seconds the countdown shows; 0 before its first text
  float seconds_ = 0.0f;
  float heldTimeScale_ = 1.0f;
  int32_t shows_ = 0;  // this run's, to vary the promotion
  static inline HouseAdPage* _showing = nullptr;
};
