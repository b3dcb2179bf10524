#pragma once

#include <string>

#include "host/Behaviour.h"

// An art helper kept in the play scene for the artists' tools; both operations do nothing in
// the game itself (screenshots come from the program's --screenshot mode).
class ArtUtil : public host::Behaviour {
 public:
  std::string fileName;
  float offset = 0.0f;
  float offsetY = 0.0f;

  void CaptureScreenshot() {}
  void Layout() {}
};
