/*
 * Keeps the intro page on offer: opens it at the start and again once it has been hidden for
 * ReopenDelay, unless a level is starting. It also passes Escape to the page.
 */
#include "screens/pages/NextLevelOffer.h"

#include <algorithm>

#include "core/Informations.h"
#include "core/LevelDataBase.h"
#include "host/Input.h"
#include "host/Time.h"
#include "screens/pages/IntroPage.h"

void NextLevelOffer::Start() {
  Offer();
}

void NextLevelOffer::Offer() {
  const LevelDataBase& catalogue = LevelDataBase::Instance();
  if (_introPage == nullptr || catalogue.Count() == 0) return;
  // With 40 levels all beaten, a current level of 40 becomes 39, the last one.
  const int32_t level = std::clamp(catalogue.CurrentLevel(), 0, catalogue.Count() - 1);
  _introPage->Active(level, 0.0f, Informations::Instance().GetLevelCoin(level));
  // Each offer resets the count, so the delay runs in full after the next dismissal.
  hiddenFor_ = 0.0f;
}

void NextLevelOffer::Update() {
  if (_introPage == nullptr) return;
  if (_introPage->IsShown()) {
    if (host::Input::GetKeyDown(host::Key::Escape)) _introPage->OnBackKey();
    return;
  }
  if (_introPage->IsStartingLevel()) return;  // the play scene is on its way
  hiddenFor_ += host::Time::DeltaTime();
  if (hiddenFor_ >= ReopenDelay) Offer();
}
