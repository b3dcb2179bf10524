#pragma once

#include "host/Behaviour.h"

namespace host {
class SceneObject;
class UIText;
}  // namespace host

// The play screen's banner: a strip along the bottom of the screen, below the board, the bar
// and the power-up buttons (the camera fit and the HUD leave the band to it). Shows the ad
// source's banner once it has filled and is displayed; until then the band is a quiet plate.
class HouseBannerStrip : public host::Behaviour {
 public:
  host::SceneObject* Banner = nullptr;  // the filled banner's face
  host::UIText* Text = nullptr;

  void Start() override;
  void Update() override;

 private:
  bool shown_ = false;
};
