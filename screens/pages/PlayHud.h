#pragma once

#include <cstdint>

#include "host/Behaviour.h"
#include "host/Math.h"

namespace host {
class RectTransform;
class SceneObject;
class UIText;
}  // namespace host

// The play screen's level number and, in mode Normal, the moves left, beside the clock. In
// mode Tripple, which counts no moves, the moves group is hidden and the clock takes the
// middle of its row.
class PlayHud : public host::Behaviour {
 public:
  host::UIText* LevelText = nullptr;
  host::SceneObject* MovesObj = nullptr;
  host::UIText* MovesText = nullptr;
  host::RectTransform* Clock = nullptr;
  host::Vec2 ClockAlonePosition{0.0f};  // the clock's anchored position without moves

  void Start() override;
  // The moves left follow the session; the label is rewritten only when the number changes.
  void LateUpdate() override;

 private:
  int32_t shownMoves_ = -1;
};
