#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Session.h"

namespace host {
class Desktop;
}

namespace plumvale {

// The game in a window: opens the desktop backends on the engine (the window, its renderer,
// pointer and sound device) and runs the session's frame loop in real time, each frame as long
// as it took (a stall counts as a tenth of a second at most). With --screenshot (or
// --screenshot-at) the window is never shown: `frames` frames (default 120) are drawn offscreen
// at a fixed 1/60 s each and the asked ones written as PNG. Throws host::DesktopUnavailable
// when no window can be opened.
class DesktopSession : public Session {
 public:
  static constexpr int DEFAULT_SCREENSHOT_FRAMES = 120;

  DesktopSession(host::Engine& engine, const PlayOptions& options);
  ~DesktopSession() override;

 protected:
  float NextFrame() override;
  void FrameDone() override;
  void PrintStats(std::ostream& out) const override;
  int Finish() override;

 private:
  bool Photographed() const { return options_.screenshot || !options_.screenshotAt.empty(); }

  std::unique_ptr<host::Desktop> desktop_;
  int64_t lastTick_ = 0;        // steady clock, nanoseconds
  std::vector<double> submit_;  // milliseconds of render submission per frame, with --stats
  struct Resize {
    int64_t frame;
    int width, height;
  };
  std::vector<Resize> resizes_;  // --resize-at, in the order given
};

}  // namespace plumvale
