#include "app/Program.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/Desktop.h"
#include "app/GameScenes.h"
#include "app/LevelsCommand.h"
#include "app/PrefsCommand.h"
#include "app/SimCommand.h"
#include "host/AudioSynth.h"
#include "host/DataDir.h"
#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/backends/sdl_gl/Desktop.h"

namespace plumvale {
namespace {

struct GlobalOptions {
  std::optional<std::string> dataDir;
  std::optional<std::string> contentDir;
  // The game: none or 0 seeds from the clock; `sim` has a default of its own.
  std::optional<uint64_t> seed;
  bool headless = false;
  int frames = -1;
};

std::optional<std::filesystem::path> AsPath(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::filesystem::path(*text);
}

volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) {
  g_interrupted = 1;
}

int RunGame(const GlobalOptions& options, const DesktopOptions& desktopOptions) {
  host::EngineConfig config;
  config.dataDir = host::ResolveDataDir(AsPath(options.dataDir));
  config.contentDir = host::ResolveContentDir(AsPath(options.contentDir));
  config.seed = options.seed.value_or(0);
  host::EnsurePrivateDirectory(config.dataDir);
  host::Resources::SetContentRoot(config.contentDir);
  host::Engine engine(config);
  std::unique_ptr<DesktopSession> desktop;  // the window's backends; none with --headless
  if (!options.headless) {
    try {
      desktop = std::make_unique<DesktopSession>(engine, desktopOptions, options.frames);
    } catch (const host::DesktopUnavailable& e) {
      std::cerr << "plumvale: " << e.what() << "\nRun with --headless to play without a window.\n";
      return 3;
    }
  }
  host::AudioSynth::AddGameClips(engine.GetAudio());  // before the scenes take their clips
  RegisterGameScenes(engine.Scenes());
  LoadGameData();
  engine.Scenes().LoadFirstScene();
  // Headless frames are a fixed 1/60 s of game time each: a counted run (--frames) goes as fast
  // as the CPU allows, an open-ended one keeps real time until interrupted. The window's frames
  // last as long as they take (screenshots: 1/60 s).
  constexpr float FRAME = 1.0f / 60.0f;
  const int64_t frames = desktop ? desktop->Frames() : options.frames;
  const bool realTime = !desktop && frames < 0;
  if (realTime) {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    std::cerr << "plumvale: running headless; Ctrl+C stops\n";
  }
  auto next = std::chrono::steady_clock::now();
  for (int64_t i = 0; (frames < 0 || i < frames) && !engine.QuitRequested(); ++i) {
    if (g_interrupted) engine.RequestQuit();
    engine.RunFrame(desktop ? desktop->BeginFrame() : FRAME);
    if (realTime) {
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
  engine.Quit();
  return desktop ? desktop->Finish() : 0;
}

}  // namespace

int RunProgram(int argc, char** argv) {
  CLI::App app{"Plumvale: a casual 3D matching puzzle game."};
  app.set_version_flag("--version", std::string("plumvale ") + PLUMVALE_VERSION);
  // The program's options may also follow a subcommand (`plumvale prefs list --data-dir D`):
  // every subcommand passes the options it does not know to its parent. Set before any
  // subcommand is added, which inherits it.
  app.fallthrough();
  app.footer("--data-dir, --content and --seed may also follow a subcommand.");
  GlobalOptions options;
  app.add_option("--data-dir", options.dataDir, "the player's data directory");
  app.add_option("--content", options.contentDir,
                 "authored data folder (default: installed data/)");
  app.add_option("--seed", options.seed,
                 "seed of the random numbers (0: from the clock; sim: of its first run, "
                 "default 1)");
  app.add_flag("--headless", options.headless, "run without a window");
  app.add_option("--frames", options.frames, "stop after this many frames");
  DesktopOptions desktop;
  AddDesktopOptions(app, desktop);
  auto* play = app.add_subcommand("play", "play the game (the default)");
  (void)play;
  const LevelsCommand levels(app, options.contentDir, options.dataDir);
  const PrefsCommand prefs(app);
  const SimCommand sim(app, options.contentDir, options.seed);
  app.require_subcommand(0, 1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  // What escapes a command is a data or environment failure (a catalogue that does not load, a
  // data directory that cannot be made): one line, the file named in it, and exit code 1.
  try {
    if (levels.Parsed()) return levels.Run(std::cout, std::cerr);
    if (sim.Parsed()) return sim.Run(std::cout, std::cerr);
    if (prefs.Parsed())
      return prefs.Run(host::ResolveDataDir(AsPath(options.dataDir)), std::cout, std::cerr);
    return RunGame(options, desktop);
  } catch (const host::Error& e) {
    std::cerr << e.what() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "plumvale: " << e.what() << '\n';
  }
  return 1;
}

}  // namespace plumvale
