#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/GameMode.h"

namespace CLI {
class App;
}
namespace host {
class Engine;
}

namespace plumvale {

// What the game itself is asked for on the command line (`plumvale`, `plumvale play`).
struct PlayOptions {
  int64_t frames = -1;  // stop after this many frames; -1: until closed or interrupted
  bool stats = false;   // print frame costs and peak memory at exit
  int32_t level = 0;    // 1-based level to start at once; 0: the menu
  GameMode mode = GameMode::Tripple;  // of `level`
  // The window's.
  std::string size = "540x960";  // window (or screenshot) size, WIDTHxHEIGHT pixels
  bool fullscreen = false;
  bool mute = false;
  std::optional<std::string> screenshot;  // write the last frame (--frames) to this PNG
  // Development aids for the picture tests: "FRAME:WxH" asks the window system for a window of
  // that size at that frame; "FRAME:FILE" writes that frame to a PNG as --screenshot does.
  std::vector<std::string> resizeAt;
  std::vector<std::string> screenshotAt;
  // Development aid: the bot of `sim` plays the level through the scripted pointer (the
  // player's pointer is ignored; the window's keys still count).
  bool bot = false;
  // Development aid: "FRAME:NAME" taps the button on the object called NAME at that frame,
  // through the scripted pointer (a page opened for a picture, say).
  std::vector<std::string> pressAt;
  bool botPowerUps = false;  // with bot: it presses the power-up buttons too
  // Development aid: "YYYY-MM-DD HH:MM", the local time the wall clock reads at the start; it
  // runs on from there (the plant field's yield follows it).
  std::optional<std::string> clock;
  // Development aid: the program calls abort() before this frame, as a crash would end it.
  std::optional<int64_t> crashAt;
};

// Adds --frames, --stats, --level, --mode, --size, --fullscreen, --mute and --screenshot, and
// the development aids --resize-at, --screenshot-at, --press-at, --bot and --clock.
void AddPlayOptions(CLI::App& app, PlayOptions& options);

// One run of the game on an engine: gives it the game's sounds and scenes, opens the player's
// store, loads the catalogue and the economy table, boots the start-up scene (going straight into
// --level once the menu is up), runs the frame loop until --frames, a quit or an interrupt, and
// reports --stats. The loop is written once, here; a session only says how long each frame lasts
// (and waits, when it keeps real time) and what it adds to the report.
//
// Content that does not load stops the run: the catalogue or the economy table at the start, or
// any authored file a scene reads while it is built or started (the engine keeps the first
// host::DataError that reaches its frame boundary; it needs EngineConfig::keepDataErrors). The
// message goes to standard error as one line, the session may show it (a window does), and the
// exit code is 1. Other exceptions at the frame boundary are logged and the game goes on.
//
// Exit codes: 0 done; 1 content that does not load, or something asked for was not made (a
// screenshot); 2 --level names no level of the catalogue. A store that cannot be opened throws
// host::Error.
class Session {
 public:
  virtual ~Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  int Run();

 protected:
  Session(host::Engine& engine, const PlayOptions& options);

  // The length of the coming frame, in seconds of real time; a session that keeps real time
  // waits here until the frame is due.
  virtual float NextFrame() = 0;
  // After each frame (the desktop reads its renderer's figures).
  virtual void FrameDone() {}
  // The session's own lines of the --stats report.
  virtual void PrintStats(std::ostream& out) const;
  // After the loop: 0, or the exit code of what went wrong.
  virtual int Finish() { return 0; }
  // The content did not load and the run stops; `message` (file, member, problem) is already
  // on standard error. A session with a screen shows it there.
  virtual void ShowContentError(const std::string& message) { (void)message; }

  host::Engine& engine_;
  PlayOptions options_;

 private:
  int StopOnContentError(const std::string& message);
  // Queues the taps of --press-at due at the coming frame.
  void PressDueButtons(int64_t frame);

  std::vector<double> frameCpu_;  // milliseconds of main-thread CPU per frame, with --stats
  std::vector<std::pair<int64_t, std::string>> presses_;  // --press-at: frame, object name
};

// Headless: frames of a fixed 1/60 s of game time. A counted run (--frames) goes as fast as
// the CPU allows; an open-ended one keeps real time until Ctrl+C (SIGINT) or SIGTERM.
class HeadlessSession : public Session {
 public:
  HeadlessSession(host::Engine& engine, const PlayOptions& options);
  ~HeadlessSession() override;

 protected:
  float NextFrame() override;

 private:
  bool realTime_ = false;
  std::chrono::steady_clock::time_point nextFrameAt_;  // real time only
};

// The median (fraction 0.5) or another percentile of `values`; 0 when there are none.
double Percentile(std::vector<double> values, double fraction);

}  // namespace plumvale
