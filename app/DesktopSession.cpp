/*
 * Connects a game session to a desktop window that is opened beforehand and passed in. The
 * constructor registers captures and resizes and starts preparing sounds; then NextFrame supplies
 * the length of a frame and FrameDone records its submission cost. ShowContentError runs a small
 * frame loop of its own on the same clock. PrintStats and Finish report on the run at its end.
 */
#include "app/DesktopSession.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <iostream>

#include "app/CommandLine.h"
#include "app/ContentErrorScreen.h"
#include "host/Audio.h"
#include "host/AudioSynth.h"
#include "host/Engine.h"
#include "host/ScriptedPointer.h"
#include "host/ThreadPool.h"
#include "host/Time.h"
#include "host/backends/sdl_gl/Desktop.h"

namespace plumvale {
namespace {

constexpr float FIXED_FRAME = 1.0f / 60.0f;  // seconds: screenshots
constexpr float LONGEST_FRAME = 0.1f;        // seconds: a longer stall is not replayed

int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Plays a script's pointer while the real keyboard keeps working. The window is still polled, but
// its pointer events are dropped, so a moving mouse cannot disturb the script.
class ScriptedOverWindow final : public host::ScriptedPointer {
 public:
  explicit ScriptedOverWindow(std::unique_ptr<host::PointerSource> window)
      : window_(std::move(window)) {}

  void Poll(std::vector<host::InputEvent>& out) override {
    // Cleared first because a poll appends to its list; otherwise last frame's keys would be sent
    // again.
    windowEvents_.clear();
    // The window source may be null, and then the script alone supplies events.
    if (window_) window_->Poll(windowEvents_);
    for (const host::InputEvent& e : windowEvents_) {
      if (e.kind == host::InputEvent::Kind::KeyDown || e.kind == host::InputEvent::Kind::KeyUp)
        out.push_back(e);
    }
    // Scripted events follow the window's keys in the same list.
    ScriptedPointer::Poll(out);
  }

 private:
  std::unique_ptr<host::PointerSource> window_;
  std::vector<host::InputEvent> windowEvents_;  // scratch, reused every frame
};

// Gives a picture run a finite length when none was set. It works on a copy, so the caller's
// options stay as they were.
PlayOptions WithScreenshotFrames(PlayOptions options) {
  if ((options.screenshot || !options.screenshotAt.empty()) && options.frames <= 0)
    options.frames = DesktopSession::DEFAULT_SCREENSHOT_FRAMES;
  return options;
}

}  // namespace

// Returns the window to the caller, who owns it and must keep it alive while a session uses it.
std::unique_ptr<host::Desktop> DesktopSession::OpenWindow(const PlayOptions& given) {
  const PlayOptions options = WithScreenshotFrames(given);
  const auto size = ParseSize(options.size);
  if (!size) throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT");
  // Either kind of screenshot makes the window offscreen and silent, and overrides fullscreen.
  const bool screenshot = options.screenshot || !options.screenshotAt.empty();
  return std::make_unique<host::Desktop>(
      host::DesktopDef{.width = size->first,
                       .height = size->second,
                       .fullscreen = options.fullscreen && !screenshot,
                       .offscreen = screenshot,
                       .audio = !options.mute && !screenshot});
}

std::unique_ptr<host::PointerSource> DesktopSession::ScriptedOver(
    std::unique_ptr<host::PointerSource> window) {
  return std::make_unique<ScriptedOverWindow>(std::move(window));
}

DesktopSession::DesktopSession(host::Engine& engine, host::Desktop& window,
                               const PlayOptions& options)
    : Session(engine, WithScreenshotFrames(options)), desktop_(window) {
  // Frames count from 0: a run of 120 frames captures number 119.
  if (options_.screenshot) desktop_.CaptureFrame(options_.frames - 1, *options_.screenshot);
  for (const std::string& text : options_.screenshotAt) {
    const auto at = ParseAtFrame(text);
    if (!at) throw CLI::ValidationError("--screenshot-at", "expected FRAME:FILE");
    desktop_.CaptureFrame(at->first, at->second);
  }
  for (const std::string& text : options_.resizeAt) {
    const auto at = ParseAtFrame(text);
    const auto to = at ? ParseSize(at->second) : std::nullopt;
    if (!to) throw CLI::ValidationError("--resize-at", "expected FRAME:WIDTHxHEIGHT");
    resizes_.push_back({at->first, to->first, to->second});
  }
  if (desktop_.HasAudio()) {
    // The clips are heard: make their samples on a worker now rather than at their first play.
    for (std::string_view name : host::AudioSynth::Names()) {
      // A name without a clip is skipped.
      if (host::AudioClipPtr clip = engine.GetAudio().FindClip(name)) {
        // The job holds its own copy of the clip pointer, as it may run after this loop has moved
        // on. The samples are discarded here; the call is made for the work it does.
        engine.Workers().Post([clip] { (void)clip->Pcm(); });
      }
    }
  }
  if (options_.stats) submit_.reserve(4096);
  // Read at the end, so the set-up above does not lengthen the first frame.
  lastTick_ = SteadyNanoseconds();
}

DesktopSession::~DesktopSession() = default;

// Measures from the previous call, so it must be called once per frame; a second call would split
// the frame's time in two.
float DesktopSession::NextFrame() {
  const int64_t now = SteadyNanoseconds();
  const float seconds = static_cast<float>(now - lastTick_) / 1e9f;
  lastTick_ = now;
  for (const Resize& resize : resizes_) {
    if (resize.frame == host::Time::FrameCount())
      desktop_.ResizeWindow(resize.width, resize.height);
  }
  // Pictures use a fixed step, so what they show does not depend on the machine's speed.
  if (Photographed()) return FIXED_FRAME;
  // A pause of 2 s counts as 0.1 s, which keeps the game from leaping ahead.
  return std::clamp(seconds, 0.0f, LONGEST_FRAME);
}

void DesktopSession::FrameDone() {
  // Taken after the frame, when the stats describe the one just drawn.
  if (options_.stats) submit_.push_back(desktop_.Stats().submitMs);
}

void DesktopSession::PrintStats(std::ostream& out) const {
  Session::PrintStats(out);
  const host::RenderStats& last = desktop_.Stats();
  out << "graphics: " << desktop_.GraphicsInfo() << "\n";
  out << fmt::format(
      "render submit: median {:.3f} ms, p95 {:.3f} ms  last frame: {} meshes in {} draw calls, {} "
      "UI items, {} particles, {} meshes on the card\n",
      Percentile(submit_, 0.5), Percentile(submit_, 0.95), last.meshDraws, last.drawCalls,
      last.uiDraws, last.particles, last.cachedMeshes);
}

// Returns at once in a picture run, where nobody could answer the screen. Otherwise it blocks
// until the screen is over or a quit is requested; the screen object lives as long as the loop
// that draws it.
void DesktopSession::ShowContentError(const std::string& message) {
  if (Photographed()) return;
  const ContentErrorScreen screen(message);
  engine_.RunFrame(NextFrame());  // a first frame that shows it, before any answer is read
  while (!engine_.QuitRequested() && !screen.Over()) engine_.RunFrame(NextFrame());
}

int DesktopSession::Finish() {
  if (Photographed()) {
    const auto done = desktop_.CaptureDone();
    // No result and a failed result are treated alike, and the program's exit code becomes 1.
    if (!done || !*done) {
      std::cerr << "plumvale: a screenshot was not written\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace plumvale
