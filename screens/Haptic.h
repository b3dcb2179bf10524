#pragma once

#include <cstdint>

#include "host/Behaviour.h"
#include "host/Ref.h"
#include "screens/EVibration.h"

namespace host {
class Button;
}

// A buzz as feedback for a press: on an object with a button, every click of that button
// vibrates for Milliseconds; Play() gives the same buzz from code. No screen of the game
// carries one today; a device without a vibrator feels nothing (EVibration).
class Haptic : public host::Behaviour {
 public:
  int64_t Milliseconds = EVibration::TAP_MILLISECONDS;

  void Play() const { EVibration::Vibrate(Milliseconds); }

  void Start() override;
  void OnDestroy() override;

 private:
  void OnClick() { Play(); }

  host::Ref<host::Button> button_;  // the one subscribed to
};
