#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}
namespace host {
class Desktop;
class Engine;
}  // namespace host

namespace plumvale {

// The command-line settings of the game's window.
struct DesktopOptions {
  std::string size = "540x960";  // window (or screenshot) size, WIDTHxHEIGHT pixels
  bool fullscreen = false;
  bool mute = false;
  bool stats = false;                     // print frame costs and peak memory at exit
  std::optional<std::string> screenshot;  // write the last frame (--frames) to this PNG
  int32_t level = 0;                      // 1-based level to start at once; 0: the menu
  std::string mode = "Tripple";           // with --level: Normal or Tripple
  // Development aids for the picture tests: "FRAME:WxH" asks the window system for a window of
  // that size at that frame; "FRAME:FILE" writes that frame to a PNG as --screenshot does.
  std::vector<std::string> resizeAt;
  std::vector<std::string> screenshotAt;
};

// Adds --size, --fullscreen, --mute, --stats, --screenshot, --level and --mode, and the
// development aids --resize-at and --screenshot-at.
void AddDesktopOptions(CLI::App& app, DesktopOptions& options);

// The game in a window for one run of the frame loop: opens the desktop backends on the
// engine, and per frame says how long the frame lasted (real time, or a fixed 1/60 s when
// taking a screenshot) and starts the chosen level once the menu is up. A screenshot run
// renders `frames` frames and writes the last. Throws host::DesktopUnavailable when no
// window can be opened.
class DesktopSession {
 public:
  static constexpr int DEFAULT_SCREENSHOT_FRAMES = 120;

  // Call before the first scene loads (the level start writes preferences the start-up scene
  // reads). `frames` < 0: no limit.
  DesktopSession(host::Engine& engine, const DesktopOptions& options, int frames);
  ~DesktopSession();

  // How many frames the loop runs (-1: until the window closes).
  int Frames() const { return frames_; }
  // Called at the start of each frame: the frame's length in seconds.
  float BeginFrame();
  // After the loop: prints what was asked for; the program's exit code.
  int Finish();

 private:
  host::Engine& engine_;
  DesktopOptions options_;
  std::unique_ptr<host::Desktop> desktop_;
  int frames_;
  bool levelStarted_ = true;
  bool levelFailed_ = false;
  int64_t lastTick_ = 0;          // steady clock, nanoseconds
  int64_t lastCpu_ = 0;           // this thread's CPU clock, nanoseconds
  std::vector<double> frameCpu_;  // milliseconds per frame, with --stats
  std::vector<double> submit_;    // milliseconds of render submission per frame, with --stats
  struct Resize {
    int64_t frame;
    int width, height;
  };
  std::vector<Resize> resizes_;  // --resize-at, in the order given
};

}  // namespace plumvale
