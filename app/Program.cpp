#include "app/Program.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "app/GameScenes.h"
#include "app/LevelsCommand.h"
#include "app/PrefsCommand.h"
#include "app/SimCommand.h"
#include "host/DataDir.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Resources.h"

namespace plumvale {
namespace {

struct GlobalOptions {
  std::optional<std::string> dataDir;
  std::optional<std::string> contentDir;
  uint64_t seed = 0;
  bool headless = false;
  int frames = -1;
};

std::optional<std::filesystem::path> AsPath(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::filesystem::path(*text);
}

int RunGame(const GlobalOptions& options) {
  host::EngineConfig config;
  config.dataDir = host::ResolveDataDir(AsPath(options.dataDir));
  config.contentDir = host::ResolveContentDir(AsPath(options.contentDir));
  config.seed = options.seed;
  host::EnsurePrivateDirectory(config.dataDir);
  host::Resources::SetContentRoot(config.contentDir);
  host::Engine engine(config);
  RegisterGameScenes(engine.Scenes());
  engine.Scenes().LoadFirstScene();
  // Headless frames are a fixed 1/60 s of game time each, run as fast as the CPU allows.
  constexpr float FRAME = 1.0f / 60.0f;
  for (int64_t i = 0; (options.frames < 0 || i < options.frames) && !engine.QuitRequested(); ++i) {
    engine.RunFrame(FRAME);
  }
  engine.Quit();
  return 0;
}

}  // namespace

int RunProgram(int argc, char** argv) {
  CLI::App app{"Plumvale: a casual 3D matching puzzle game."};
  app.set_version_flag("--version", std::string("plumvale ") + PLUMVALE_VERSION);
  GlobalOptions options;
  app.add_option("--data-dir", options.dataDir, "the player's data directory");
  app.add_option("--content", options.contentDir,
                 "authored data folder (default: installed data/)");
  app.add_option("--seed", options.seed, "seed of the random numbers (0: from the clock)");
  app.add_flag("--headless", options.headless, "run without a window");
  app.add_option("--frames", options.frames, "stop after this many frames");
  auto* play = app.add_subcommand("play", "play the game (the default)");
  (void)play;
  const LevelsCommand levels(app, options.contentDir, options.dataDir);
  const PrefsCommand prefs(app);
  const SimCommand sim(app, options.contentDir);
  app.require_subcommand(0, 1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (levels.Parsed()) return levels.Run(std::cout, std::cerr);
  if (sim.Parsed()) return sim.Run(std::cout, std::cerr);
  if (prefs.Parsed())
    return prefs.Run(host::ResolveDataDir(AsPath(options.dataDir)), std::cout, std::cerr);
  return RunGame(options);
}

}  // namespace plumvale
