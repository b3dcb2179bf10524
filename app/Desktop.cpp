/*
 * Turns the window's command-line settings into one run of the game. The constructor parses the
 * texts into a desktop, planned captures and resizes, and, with a level chosen, preferences for
 * the start-up scene. The frame loop then calls BeginFrame, which records the costs of the frame
 * before, applies due resizes, starts the chosen level once the menu is up and returns the frame's
 * length. Finish comes after the loop and turns the outcome into an exit code.
 */
#include "app/Desktop.h"

#include <sys/resource.h>

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "core/GameMode.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "host/Engine.h"
#include "host/PrefStore.h"
#include "host/Time.h"
#include "host/backends/sdl_gl/Desktop.h"
#include "host/backends/sdl_gl/GlRenderer.h"

namespace plumvale {
namespace {

constexpr float FIXED_FRAME = 1.0f / 60.0f;  // seconds: screenshots and a stalled clock
constexpr float LONGEST_FRAME = 0.1f;        // seconds: a longer stall is not replayed

// Whole nanoseconds in 64 bits keep differences exact; a reading means something only against
// another of the same clock.
int64_t Nanoseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

constexpr const char* SIZE_FORMAT = "expected WIDTHxHEIGHT in pixels, e.g. 540x960";

// Width and height of "WIDTHxHEIGHT"; empty when the text is not such a size.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // The fourth conversion is there to fail: "540x960" fills three fields and passes, "540x960p"
  // fills four and is refused, "540" fills one.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') ||
      w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    return std::nullopt;
  }
  return std::pair{w, h};
}

// "FRAME:REST" split at its first colon; empty when FRAME is not a frame number.
std::optional<std::pair<int64_t, std::string>> ParseAtFrame(const std::string& text) {
  // Only the first colon splits, so the rest may hold more: "119:a:b.png" gives 119 and "a:b.png".
  // The rest may also be empty, which callers must test for themselves.
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  int64_t frame = 0;
  for (size_t i = 0; i < colon; ++i) {
    // The bound is tested before the next digit goes in, so the number stays below about ten
    // billion and cannot overflow 64 bits.
    if (text[i] < '0' || text[i] > '9' || frame > 1'000'000'000) return std::nullopt;
    frame = frame * 10 + (text[i] - '0');
  }
  return std::pair{frame, text.substr(colon + 1)};
}

constexpr const char* RESIZE_FORMAT = "expected FRAME:WIDTHxHEIGHT, e.g. 120:1000x600";
constexpr const char* SHOT_FORMAT = "expected FRAME:FILE, e.g. 119:portrait.png";

// Nearest-rank percentile, 0 for no values. It takes a copy because nth_element reorders what it
// works on. With 10 values, fraction 0.95 gives 0.95 * 9 + 0.5 = 9.05, so index 9, the largest.
double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  const size_t k =
      std::min(values.size() - 1, static_cast<size_t>(fraction * (values.size() - 1) + 0.5));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

}  // namespace

// The parser writes into `options` later, so it must outlive parsing. A check returns an empty
// string to accept a value and the message to refuse it.
void AddDesktopOptions(CLI::App& app, DesktopOptions& options) {
  app.add_option("--size", options.size, "window size in pixels, WIDTHxHEIGHT")
      ->check(
          [](const std::string& text) { return ParseSize(text) ? std::string() : SIZE_FORMAT; });
  app.add_flag("--fullscreen", options.fullscreen, "fill the screen");
  app.add_flag("--mute", options.mute, "no sound device");
  app.add_flag("--stats", options.stats, "print frame costs and peak memory at exit");
  app.add_option("--screenshot", options.screenshot,
                 "render --frames frames at 1/60 s each, write the last to this PNG and exit");
  // The check refuses 0, so 0 remains the mark for a run without a chosen level.
  app.add_option("--level", options.level, "start this level (1-based) once the menu is up")
      ->check(CLI::PositiveNumber);
  app.add_option("--mode", options.mode, "the game mode of --level")
      ->check(CLI::IsMember({"Normal", "Tripple"}));
  // Development aids: a window resized and photographed at chosen frames, through the same
  // window events as a player's resize.
  app.add_option("--resize-at", options.resizeAt,
                 "development: at frame FRAME ask for a window of WxH (FRAME:WxH, repeatable)")
      ->check([](const std::string& text) {
        const auto at = ParseAtFrame(text);
        return at && ParseSize(at->second) ? std::string() : RESIZE_FORMAT;
      });
  app.add_option("--screenshot-at", options.screenshotAt,
                 "development: write frame FRAME to a PNG (FRAME:FILE, repeatable)")
      ->check([](const std::string& text) {
        const auto at = ParseAtFrame(text);
        return at && !at->second.empty() ? std::string() : SHOT_FORMAT;
      });
}

DesktopSession::DesktopSession(host::Engine& engine, const DesktopOptions& options, int frames)
    : engine_(engine), options_(options), frames_(frames) {
  // Parsed again although the option has a check, since the struct may also be filled without the
  // command line.
  const auto size = ParseSize(options.size);
  if (!size) throw CLI::ValidationError("--size", SIZE_FORMAT);
  const auto [width, height] = *size;
  const bool screenshot = options.screenshot.has_value() || !options.screenshotAt.empty();
  // A picture of the last frame needs a last frame, so an unlimited run gets the default length; a
  // positive count is kept.
  if (screenshot && frames_ <= 0) frames_ = DEFAULT_SCREENSHOT_FRAMES;
  // Taking pictures overrides the player's settings: the desktop is offscreen, not fullscreen and
  // without sound.
  desktop_ = std::make_unique<host::Desktop>(
      engine, host::DesktopDef{.width = width,
                               .height = height,
                               .fullscreen = options.fullscreen && !screenshot,
                               .offscreen = screenshot,
                               .audio = !options.mute && !screenshot});
  // Frames count from 0, so the last of 120 is frame 119.
  if (options.screenshot) desktop_->Renderer().CaptureFrame(frames_ - 1, *options.screenshot);
  for (const std::string& text : options.screenshotAt) {
    const auto at = ParseAtFrame(text);
    if (!at) throw CLI::ValidationError("--screenshot-at", SHOT_FORMAT);
    desktop_->Renderer().CaptureFrame(at->first, at->second);
  }
  for (const std::string& text : options.resizeAt) {
    const auto at = ParseAtFrame(text);
    const auto to = at ? ParseSize(at->second) : std::nullopt;
    if (!to) throw CLI::ValidationError("--resize-at", RESIZE_FORMAT);
    resizes_.push_back({at->first, to->first, to->second});
  }
  if (options.level > 0) {
    // A returning player in the chosen mode: the start-up scene goes on to the menu.
    const GameMode mode = options.mode == "Normal" ? GameMode::Normal : GameMode::Tripple;
    host::Prefs::SetInt(MainManager::CURRENT_MODE_KEY, static_cast<int32_t>(mode));
    host::Prefs::SetInt(LevelDataBase::CURRENT_LEVEL_KEY, 1);
    // Arms the level start in BeginFrame. The flag is true by default, so a run without a level
    // never enters that branch.
    levelStarted_ = false;
  }
  if (options.stats) {
    // Room made up front, so the first 4096 samples cause no reallocation inside the frames being
    // measured.
    frameCpu_.reserve(4096);
    submit_.reserve(4096);
  }
  // Read last, so the time spent opening the window is not charged to the first frame.
  lastTick_ = Nanoseconds(CLOCK_MONOTONIC);
  lastCpu_ = Nanoseconds(CLOCK_THREAD_CPUTIME_ID);
}

// Defined here because destroying the unique_ptr needs the complete host::Desktop, which the
// header only declares.
DesktopSession::~DesktopSession() = default;

float DesktopSession::BeginFrame() {
  const int64_t now = Nanoseconds(CLOCK_MONOTONIC);
  const int64_t cpu = Nanoseconds(CLOCK_THREAD_CPUTIME_ID);
  // The samples describe the frame that just ended, so there is nothing to record while the count
  // is still 0. Dividing by 1e6 turns nanoseconds into milliseconds.
  if (options_.stats && host::Time::FrameCount() > 0) {
    frameCpu_.push_back(static_cast<double>(cpu - lastCpu_) / 1e6);
    submit_.push_back(desktop_->Stats().submitMs);
  }
  const float seconds = static_cast<float>(now - lastTick_) / 1e9f;
  lastTick_ = now;
  lastCpu_ = cpu;
  // The whole list is compared, so the entries need no sorting, and two for the same frame are
  // applied in the order given.
  for (const Resize& resize : resizes_) {
    if (resize.frame == host::Time::FrameCount())
      desktop_->ResizeWindow(resize.width, resize.height);
  }
  // This can be false for many frames while the start-up scene runs; the test is repeated until
  // the menu is current and its manager exists.
  if (!levelStarted_ && Scenes::CurrentScene() == SceneEnum::Menu &&
      MainManager::Instance() != nullptr) {
    // Set before the attempt, so a level that throws is not tried again on the next frame.
    levelStarted_ = true;
    MainManager::Instance()->CurrentMode =
        options_.mode == "Normal" ? GameMode::Normal : GameMode::Tripple;
    try {
      // The option counts from 1 and PlayLevel from 0: --level 1 plays index 0.
      MainManager::Instance()->PlayLevel(options_.level - 1);
    } catch (const std::exception& e) {
      std::cerr << "plumvale: --level " << options_.level << ": " << e.what() << "\n";
      // The quit request ends the loop, and this flag makes Finish return 2.
      levelFailed_ = true;
      engine_.RequestQuit();
    }
  }
  // A fixed step makes game time independent of rendering speed: 120 frames are 2 seconds of play,
  // however long they take to draw.
  if (options_.screenshot || !options_.screenshotAt.empty()) return FIXED_FRAME;
  // After a stall of 0.25 s the game moves on by 0.1 s and the rest is dropped.
  return std::clamp(seconds, 0.0f, LONGEST_FRAME);
}

int DesktopSession::Finish() {
  // A failed level start comes first: its code 2 wins over a missing screenshot's 1, and no
  // statistics are printed.
  if (levelFailed_) return 2;
  if (options_.stats) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const host::RenderStats& last = desktop_->Stats();
    std::cout << "graphics: " << desktop_->GraphicsInfo() << "\n";
    std::cout << fmt::format(
        "frames: {}  main-thread CPU per frame: median {:.3f} ms, p95 {:.3f} ms  render submit: "
        "median {:.3f} ms, p95 {:.3f} ms\nlast frame: {} meshes in {} draw calls, {} UI items, {} "
        "particles, {} meshes on the card  peak memory: {:.1f} MiB\n",
        frameCpu_.size(), Percentile(frameCpu_, 0.5), Percentile(frameCpu_, 0.95),
        Percentile(submit_, 0.5), Percentile(submit_, 0.95), last.meshDraws, last.drawCalls,
        last.uiDraws, last.particles, last.cachedMeshes,
        static_cast<double>(usage.ru_maxrss) / 1024.0);
  }
  if (options_.screenshot || !options_.screenshotAt.empty()) {
    const auto done = desktop_->Renderer().CaptureDone();
    // An empty result and a false one both count as a picture not written.
    if (!done || !*done) {
      std::cerr << "plumvale: a screenshot was not written\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace plumvale
