#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/PointerSource.h"

namespace host {

// The pointer and keys of the desktop window, read from SDL's event queue at the engine's
// input poll. The left mouse button and a touch are the same one pointer (touches the system
// also reports as mouse events are read once, as touches; only the first finger down counts);
// positions are drawable pixels with y flipped to the engine's bottom-left origin. Window
// events found in the queue go to the handlers.
class SdlInput : public PointerSource {
 public:
  struct WindowHandlers {
    std::function<void()> closed;             // the window's close button, or a quit signal
    std::function<void(bool focused)> focus;  // keyboard focus lost or regained
    std::function<void()> resized;            // the drawable size changed
  };

  // `window` is the SDL_Window the events belong to.
  SdlInput(void* window, WindowHandlers handlers);

  void Poll(std::vector<InputEvent>& out) override;

  // The engine's key for an SDL key code; Key::None for keys the game does not read.
  static Key KeyFor(int32_t keycode);

 private:
  Vec2 FromWindow(float x, float y) const;  // window points to engine screen pixels
  Vec2 FromTouch(float x, float y) const;   // 0..1 over the window to engine screen pixels

  void* window_;
  WindowHandlers handlers_;
  int64_t finger_ = -1;  // the finger acting as the pointer, or -1
};

}  // namespace host
