#pragma once

#include "host/Behaviour.h"

class IntroPage;

// The menu's way on until the level map exists: it offers the player's next level on the intro
// page as soon as the menu is up, and again a moment after the page is closed, so a returning
// player and one leaving a level always have a level to start. A player who has done every
// level is offered the last one. Escape closes the open page.
class NextLevelOffer : public host::Behaviour {
 public:
  IntroPage* _introPage = nullptr;
  float ReopenDelay = 0.75f;  // seconds of game time after the page has gone

  // Opens the intro page of the next level now.
  void Offer();

  void Start() override;
  void Update() override;

 private:
  float hiddenFor_ = 0.0f;  // seconds the page has been away
};
