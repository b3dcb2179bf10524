#pragma once

#include "host/Math.h"

namespace host {

// The size of the surface the game draws on, in pixels. Screen coordinates everywhere in the
// engine have their origin at the bottom-left corner, x to the right and y up.
class Screen {
 public:
  static int Width();
  static int Height();
  static Vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
  // Width divided by height; 1 for a degenerate size.
  static float Aspect();
  // The window was resized (desktop) or a test wants another phone shape. Sizes below one pixel
  // are raised to one so that aspects and scale factors stay finite.
  static void SetSize(int width, int height);
};

// Screen state, owned by the engine; the headless backend keeps the configured size for ever.
struct ScreenState {
  int width = 1080;  // pixels (a phone held upright)
  int height = 1920;
};

}  // namespace host
