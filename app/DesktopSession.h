#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"

namespace host {
class Desktop;
class PointerSource;
}  // namespace host

namespace plumvale {

// The game in a window (host::Desktop, whose backends the engine runs on) and the session's
// frame loop in real time, each frame as long
// as it took (a stall counts as a tenth of a second at most). With --screenshot (or
// --screenshot-at) the window is never shown: `frames` frames (default 120) are drawn offscreen
// at a fixed 1/60 s each and the asked ones written as PNG. Throws host::DesktopUnavailable
// when no window can be opened.
class DesktopSession : public Session {
 public:
  static constexpr int DEFAULT_SCREENSHOT_FRAMES = 120;

  // The window `options` ask for (hidden when taking screenshots); throws
  // host::DesktopUnavailable when none can be opened. It must outlive the engine.
  static std::unique_ptr<host::Desktop> OpenWindow(const PlayOptions& options);
  // A scripted pointer (the bot's, --bot) in place of the window's: the window's source is
  // still polled, for its window events and keys, but its pointer events are dropped.
  static std::unique_ptr<host::PointerSource> ScriptedOver(
      std::unique_ptr<host::PointerSource> window);

  // `engine` runs on the backends of `window`.
  DesktopSession(host::Engine& engine, host::Desktop& window, const PlayOptions& options);
  ~DesktopSession() override;

 protected:
  float NextFrame() override;
  void FrameDone() override;
  void PrintStats(std::ostream& out) const override;
  int Finish() override;
  // A window shows the message until the player answers or it has been up a while; a session
  // taking screenshots has no window to show it in.
  void ShowContentError(const std::string& message) override;

 private:
  bool Photographed() const { return options_.screenshot || !options_.screenshotAt.empty(); }

  host::Desktop& desktop_;
  int64_t lastTick_ = 0;        // steady clock, nanoseconds
  std::vector<double> submit_;  // milliseconds of render submission per frame, with --stats
  struct Resize {
    int64_t frame;
    int width, height;
  };
  std::vector<Resize> resizes_;  // --resize-at, in the order given
};

}  // namespace plumvale
