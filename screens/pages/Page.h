#pragma once

#include <cstdint>
#include <functional>

#include "host/Behaviour.h"

namespace host {
class Animator;
}

// A modal page of the play or menu screen, on the page's root object: a full-screen dim that
// catches the pointer (the board under it gets no press) and a panel. Show() opens it with
// every button live; a button that acts sets cantClick, which drops every later press; Close()
// fires "Close" on the page's animators and runs the closing step after a delay of game time;
// Hide() takes the page away at once, with any closing step still to come.
class Page : public host::Behaviour {
 public:
  static constexpr float CLOSE_SECONDS = 0.525f;          // after a dismissing button
  static constexpr float PURCHASE_CLOSE_SECONDS = 0.35f;  // after a successful purchase

  host::Animator* PageAnimator = nullptr;  // the panel's: trigger "Close"
  host::Animator* DimAnimator = nullptr;   // the dim's, fading with the panel; may be absent
  bool cantClick = false;

  bool IsShown() const;
  void Show();
  // Fires "Close"; after `seconds` of game time, `closingStep` (when present).
  void Close(float seconds, std::function<void()> closingStep);
  void Hide();

  // A purchase from a buy button: the press's click, `price` asked of the wallet, and the
  // answer's click; `paid` runs when the wallet has taken the coins. Presses are dropped until
  // the wallet answers, and taken again after a refusal (the wallet gives its own feedback).
  void Buy(int32_t price, std::function<void()> paid);

  // Escape, or the phone's back button: the page's close button, when it has one. False when
  // the page has none and did nothing.
  virtual bool OnBackKey() { return false; }

  // The shared button sound.
  static void PlayClick();
};
