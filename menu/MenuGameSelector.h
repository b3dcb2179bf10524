#pragma once

#include <string>

#include "host/Behaviour.h"
#include "host/Color.h"

namespace host {
class UIImage;
}

// The menu's mode button: a press switches the mode the next level is played in between pairs
// (Normal) and triples (Tripple) and stores it; the two halves of the button show which mode
// is on. Both modes share one progress.
class MenuGameSelector : public host::Behaviour {
 public:
  host::UIImage* NormalImage = nullptr;
  host::UIImage* TrippleImage = nullptr;
  std::string ActiveSprite;
  std::string DeactiveSprite;
  // The halves' tints for the mode that is on and the one that is off.
  host::Color ActiveColor = host::Color::White();
  host::Color DeactiveColor = host::Color::White();

  void OnClickButton();
  // Shows the current mode on the two images.
  void Refresh();

  void Start() override;
};
