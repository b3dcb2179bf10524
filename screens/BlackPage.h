#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/Behaviour.h"

namespace host {
class Animator;
class SceneObject;
}  // namespace host

// The loading curtain: fades a full-screen cover in before a scene change and out after it.
// Show's callback runs once the screen is covered (the scene loader starts its load there) and
// Hide's once the curtain is open again. Every callback given runs exactly once: a Show while
// the curtain is already closing or covering runs with the same cover, and one given after the
// screen is covered runs at once; a Hide with no curtain down runs at once. The curtain's
// animator follows real time, so a load asked for while the game is paused still goes through.
class BlackPage : public host::Behaviour {
 public:
  host::Animator* m_Animator = nullptr;      // bool "Show"; its ends reach the handler below
  host::SceneObject* BlackObject = nullptr;  // the cover, hidden when idle
  int32_t LoadCount = 0;                     // times the curtain was shown since start

  // `quick` is accepted for callers that ask for a short fade; the fade has one length.
  void Show(std::function<void()> end, bool quick = false);
  void Hide(std::function<void()> end);
  // Down or coming down: from Show until Hide.
  bool IsBlack() const;

  // The ends of the show and hide animations (BlackPageAnimatorHandler relays them).
  void OnAnimationShowEnd();
  void OnAnimationHideEnd();

 private:
  // The cover is fully drawn and no Hide has come since.
  bool _covered = false;
  std::vector<std::function<void()>> _showAnimation;  // waiting for the screen to be covered
  std::vector<std::function<void()>> _hideAnimation;  // waiting for the curtain to open
};
