/*
 * Registers the options of a played run with CLI11 and then carries the run out. The constructor
 * prepares the wall clock, the sounds, the scenes and the parsed --press-at list, after which Run
 * loads the content and drives the frame loop. Each pass asks NextFrame for the frame's length,
 * queues scripted input, runs the engine for one frame and, with --stats, records its CPU cost for
 * PrintStats. A signal handler shares one global flag with HeadlessSession::NextFrame, which turns
 * it into a quit request.
 */
#include "app/Session.h"

#include <sys/resource.h>

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <thread>

#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/GameScenes.h"
#include "app/LevelStart.h"
#include "core/GamePlay.h"
#include "core/MainManager.h"
#include "host/AudioSynth.h"
#include "host/Button.h"
#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Input.h"
#include "host/RectTransform.h"
#include "host/SceneLoader.h"
#include "host/SceneObject.h"
#include "host/ScriptedPointer.h"
#include "host/Time.h"
#include "host/WallClock.h"
#include "host/World.h"

namespace plumvale {
namespace {

constexpr float FRAME = 1.0f / 60.0f;  // seconds of game time per headless frame
constexpr const char* SIZE_FORMAT = "expected WIDTHxHEIGHT, each 1 to 16384 pixels, e.g. 540x960";
constexpr const char* RESIZE_FORMAT = "expected FRAME:WIDTHxHEIGHT, e.g. 120:1000x600";
constexpr const char* SHOT_FORMAT = "expected FRAME:FILE, e.g. 119:portrait.png";
constexpr const char* PRESS_FORMAT = "expected FRAME:NAME, e.g. 90:SettingsButton";
constexpr const char* CLOCK_FORMAT =
    "expected a local time YYYY-MM-DD HH:MM, e.g. 2026-12-25 09:30";

// A clock's reading as one integer, so that two readings subtract exactly. Only differences
// between readings of the same clock are used.
int64_t Nanoseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The handler does nothing but set this flag, in the type that C++ lets a signal handler write.
// NextFrame polls it between frames.
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) {
  g_interrupted = 1;
}

}  // namespace

// Takes its own copy because nth_element reorders the values. `fraction` is expected from 0 to 1.
double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  // The nearest rank, with no averaging of neighbours: 100 values at 0.95 give 0.95 * 99 + 0.5 =
  // 94.55, so index 94, and four values at 0.5 give index 2, the upper of the middle two.
  const size_t k =
      std::min(values.size() - 1, static_cast<size_t>(fraction * (values.size() - 1) + 0.5));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

// CLI11 keeps references to the fields of `options`, so the struct must stay in place until
// parsing is over. An empty string from a check means the text is accepted.
void AddPlayOptions(CLI::App& app, PlayOptions& options) {
  app.add_option("--frames", options.frames, "stop after this many frames")
      ->transform(WholeNumber<int64_t>(1));
  app.add_flag("--stats", options.stats, "print frame costs and peak memory at exit");
  app.add_option("--level", options.level, "start this level (1-based) once the menu is up")
      ->transform(WholeNumber<int32_t>(1));
  app.add_option("--mode", options.mode, "the game mode of --level: Normal or Tripple")
      ->transform(GameModeByName());
  app.add_option("--size", options.size, "window size in pixels, WIDTHxHEIGHT")
      ->check(
          [](const std::string& text) { return ParseSize(text) ? std::string() : SIZE_FORMAT; });
  app.add_flag("--fullscreen", options.fullscreen, "fill the screen");
  app.add_flag("--mute", options.mute, "no sound device");
  app.add_option("--screenshot", options.screenshot,
                 "render --frames frames at 1/60 s each, write the last to this PNG and exit");
  // Development aids: a window resized and photographed at chosen frames, through the same
  // window events as a player's resize.
  app.add_option("--resize-at", options.resizeAt,
                 "development: at frame FRAME ask for a window of WxH (FRAME:WxH, repeatable)")
      ->check([](const std::string& text) {
        // Both halves must parse: 120:1000x600 splits into frame 120 and the text 1000x600, which
        // then has to be a size.
        const auto at = ParseAtFrame(text);
        return at && ParseSize(at->second) ? std::string() : RESIZE_FORMAT;
      });
  app.add_option("--screenshot-at", options.screenshotAt,
                 "development: write frame FRAME to a PNG (FRAME:FILE, repeatable)")
      ->check([](const std::string& text) {
        const auto at = ParseAtFrame(text);
        return at && !at->second.empty() ? std::string() : SHOT_FORMAT;
      });
  app.add_option("--press-at", options.pressAt,
                 "development: at frame FRAME tap the button called NAME (FRAME:NAME, repeatable)")
      ->check([](const std::string& text) {
        const auto at = ParseAtFrame(text);
        return at && !at->second.empty() ? std::string() : PRESS_FORMAT;
      });
  app.add_flag("--bot", options.bot,
               "development: the bot of `sim` plays, through the scripted pointer");
  app.add_option("--clock", options.clock,
                 "development: start with the wall clock at this local time (\"YYYY-MM-DD HH:MM\")")
      ->check(
          [](const std::string& text) { return ParseClock(text) ? std::string() : CLOCK_FORMAT; });
  // Zero is allowed here, unlike for --frames, because the loop numbers its frames from 0.
  app.add_option("--crash-at", options.crashAt,
                 "development: crash (abort()) at frame FRAME, to see the crash report sent at "
                 "the next start")
      ->transform(WholeNumber<int64_t>(0));
  app.add_flag("--powerups", options.botPowerUps,
               "development: with --bot, the bot presses the power-up buttons as `sim "
               "--powerups` does");
}

Session::Session(host::Engine& engine, const PlayOptions& options)
    : engine_(engine), options_(options) {
  if (options_.clock) {
    if (const auto at = ParseClock(*options_.clock)) {
      const int64_t target =
          host::WallClock::LocalToUnixSeconds(at->year, at->month, at->day, at->hour, at->minute);
      // Any earlier shift is cleared first, so that the distance to the target is measured from
      // the unshifted clock.
      host::WallClock::SetShift(std::chrono::seconds(0));
      host::WallClock::SetShift(std::chrono::seconds(target - host::WallClock::UnixSeconds()));
    }
  }
  host::AudioSynth::AddGameClips(engine.GetAudio());  // before the scenes take their clips
  RegisterGameScenes(engine.Scenes());
  // Room for about 68 seconds at 60 frames a second before the vector has to grow.
  if (options_.stats) frameCpu_.reserve(4096);
  // Parsed once here, so that each frame only compares numbers.
  for (const std::string& text : options_.pressAt) {
    if (auto at = ParseAtFrame(text)) presses_.push_back(std::move(*at));
  }
}

// Goes through the whole list each frame, so the options may come in any order and several taps
// may share a frame. A name that finds no button is reported and passed over, and the run goes on.
void Session::PressDueButtons(int64_t frame) {
  for (const auto& [at, name] : presses_) {
    if (at != frame) continue;
    host::SceneObject* object = engine_.GetWorld().Find(name);
    host::Button* button = object != nullptr ? object->GetComponent<host::Button>() : nullptr;
    host::ScriptedPointer* pointer = engine_.GetInput().Scripted();
    if (button == nullptr || pointer == nullptr) {
      std::cerr << "plumvale: --press-at " << at << ":" << name << ": no button called " << name
                << " is showing\n";
      continue;
    }
    // The tap is pointer input at the middle of the button's rectangle on the screen, not a direct
    // call of the button.
    pointer->Tap(button->GetRectTransform().ScreenRect().Center());
  }
}

int Session::Run() {
  // Opened before the first frame: a store that cannot be used stops the program with its
  // reason (host::Error) rather than failing every save of the run.
  (void)engine_.Prefs();
  try {
    LoadGameData();
  } catch (const host::DataError& e) {
    return StopOnContentError(e.what());
  }
  // Reported before the first scene loads, so a wrong level number ends the run without a frame
  // being played.
  if (options_.level > 0) {
    try {
      StartLevelOnceMenuIsUp(options_.level, options_.mode);
    } catch (const host::OutOfRangeError& e) {
      std::cerr << "plumvale: --level " << options_.level << ": " << e.what() << "\n";
      return 2;
    }
  }
  engine_.Scenes().LoadFirstScene();
  std::optional<Bot> bot;
  if (options_.bot) bot.emplace(BotSettings{.usePowerUps = options_.botPowerUps});
  // A negative --frames leaves the count unbounded. A quit requested during a pass takes effect at
  // the next test, so the frame under way is still completed.
  for (int64_t i = 0; (options_.frames < 0 || i < options_.frames) && !engine_.QuitRequested() &&
                      !engine_.DataErrorCaught();
       ++i) {
    // With --crash-at 5, frames 0 to 4 have run and frame 5 has not begun.
    if (options_.crashAt && i == *options_.crashAt) std::abort();
    const float seconds = NextFrame();
    // The bot and the due taps go before RunFrame, so that their input is there for this frame.
    if (bot) bot->Step();
    PressDueButtons(i);
    // Read after NextFrame and the bot, so the figure covers RunFrame alone. The thread's CPU
    // clock leaves out sleeping and the work of other threads.
    const int64_t cpu = Nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    engine_.RunFrame(seconds);
    if (options_.stats) {
      frameCpu_.push_back(static_cast<double>(Nanoseconds(CLOCK_THREAD_CPUTIME_ID) - cpu) / 1e6);
    }
    FrameDone();
  }
  // A content error takes precedence over the normal ending: neither the statistics nor Finish
  // follow it.
  if (const auto& error = engine_.DataErrorCaught()) return StopOnContentError(*error);
  engine_.Quit();
  if (options_.stats) PrintStats(std::cout);
  return Finish();
}

// Reached before any scene is loaded as well as after the loop, so ShowContentError cannot count
// on a scene. It is called while the engine has not yet been told to quit.
int Session::StopOnContentError(const std::string& message) {
  std::cerr << message << std::endl;
  ShowContentError(message);
  engine_.Quit();
  return 1;
}

// Run calls this after Engine::Quit and only with --stats, since frameCpu_ is filled only then.
void Session::PrintStats(std::ostream& out) const {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const host::SceneInfo* scene = engine_.Scenes().ActiveScene();
  std::string where = scene != nullptr ? scene->name : "none";
  // Level details are added only while both objects exist. The index counts from 0, so index 4 is
  // printed as level 5.
  if (const GamePlay* session = GamePlay::Instance();
      session != nullptr && MainManager::Instance()) {
    const MainManager& manager = *MainManager::Instance();
    where += fmt::format(", level {} ({}), {}", manager.CurrentLevelIndex + 1,
                         GameModeName(manager.CurrentMode), GameStateName(session->CurrentState));
  }
  // Linux gives ru_maxrss in KiB, so 204800 is printed as 200.0 MiB.
  out << fmt::format(
      "frames: {}  main-thread CPU per frame: median {:.3f} ms, p95 {:.3f} ms  peak memory: "
      "{:.1f} MiB\nscene: {}\n",
      frameCpu_.size(), Percentile(frameCpu_, 0.5), Percentile(frameCpu_, 0.95),
      static_cast<double>(usage.ru_maxrss) / 1024.0, where);
}

HeadlessSession::HeadlessSession(host::Engine& engine, const PlayOptions& options)
    : Session(engine, options), realTime_(options.frames < 0) {
  if (realTime_) {
    // The flag is global, so one left set by an earlier session would end this run at its first
    // frame.
    g_interrupted = 0;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    std::cerr << "plumvale: running headless; Ctrl+C stops\n";
    // Deadlines count from here, so time spent loading in Run is made up by first frames that do
    // not wait.
    nextFrameAt_ = std::chrono::steady_clock::now();
  }
}

// Puts back the default action, so that Ctrl+C ends the process again once nothing polls the flag.
HeadlessSession::~HeadlessSession() {
  if (realTime_) {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
  }
}

// The step returned is the same even when a frame is late, so game time does not depend on the
// machine's speed.
float HeadlessSession::NextFrame() {
  if (realTime_) {
    if (g_interrupted) engine_.RequestQuit();
    // Each deadline is set from the one before, not from the present time. After a slow frame the
    // next deadlines may already have passed, and sleep_until returns at once until the loop has
    // caught up.
    nextFrameAt_ += std::chrono::microseconds(16'667);
    std::this_thread::sleep_until(nextFrameAt_);
  }
  return FRAME;
}

}  // namespace plumvale
