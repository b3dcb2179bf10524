#pragma once

#include "host/Behaviour.h"

namespace host {
class RectTransform;
class UIImage;
}  // namespace host

// Adjusts the play screen for mode Tripple when the play scene starts: the console picture
// under the hole goes, and the power-up buttons move up to clear the slot bar.
class SlotModeHelper : public host::Behaviour {
 public:
  host::UIImage* _consoleImage = nullptr;        // scene-wired; may be absent headless
  host::RectTransform* _powerUpsRect = nullptr;  // scene-wired; may be absent headless

  // Anchored y (canvas units) of the power-up buttons in mode Tripple.
  static constexpr float POWER_UPS_Y = 200.0f;

  void Start() override;
};
