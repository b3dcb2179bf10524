#pragma once

#include <string>

namespace host {
class Canvas;
}

namespace plumvale {

// What the game shows in its window when its content does not load, just before it closes: the
// message (file, member, problem) on a dark panel over whatever is open, above every other
// canvas, and how to close it. The frames go on below it; the panel takes the pointer, so
// nothing under it is pressed.
class ContentErrorScreen {
 public:
  static constexpr double SHOWN_SECONDS = 10.0;  // real time, when nobody answers

  // Builds the screen on the running engine; it stays across scene loads.
  explicit ContentErrorScreen(const std::string& message);

  // Whether the player has answered in this frame (a click, Escape, Return or Space) or the
  // screen has been up for SHOWN_SECONDS.
  bool Over() const;
  host::Canvas& Canvas() const { return *canvas_; }

 private:
  host::Canvas* canvas_ = nullptr;
  double shownAt_ = 0.0;  // unscaled seconds
};

}  // namespace plumvale
