#include "app/Program.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "app/AnalyticsCommand.h"
#include "app/CommandLine.h"
#include "app/ContentCommand.h"
#include "app/DataServerCommand.h"
#include "app/DesktopSession.h"
#include "app/LevelsCommand.h"
#include "app/PrefsCommand.h"
#include "app/Session.h"
#include "app/SimCommand.h"
#include "host/DataDir.h"
#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/backends/Backends.h"
#include "host/backends/sdl_gl/Desktop.h"
#include "services/ServiceStartup.h"
#include "services/consent/CountryFeaturesManager.h"
#include "services/logs/DiagnosticsFeatures.h"

namespace plumvale {
namespace {

struct GlobalOptions {
  std::optional<std::string> dataDir;
  std::optional<std::string> contentDir;
  // The game: none or 0 seeds from the clock; `sim` has a default of its own.
  std::optional<uint64_t> seed;
  bool headless = false;
};

std::optional<std::filesystem::path> AsPath(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::filesystem::path(*text);
}

// The features the run-wide object starts, in this order: the error log and the crash logger
// (so they hear what the others report), then the country look-up and the consent.
void AddRunWideFeatures(const Brindle::ServiceStartup& services,
                        const std::filesystem::path& contentDir) {
  Brindle::DiagnosticsFeatures::FromContent(contentDir).HandTo(*services.RunWideObject());
  Plumvale::CountryFeaturesManager::AddTo(*services.RunWideObject(), contentDir);
}

int RunGame(const GlobalOptions& options, const PlayOptions& play) {
  host::EngineConfig config;
  config.dataDir = host::ResolveDataDir(AsPath(options.dataDir));
  config.contentDir = host::ResolveContentDir(AsPath(options.contentDir));
  config.seed = options.seed.value_or(0);
  // The session stops on content that does not load, with the message, rather than playing on.
  config.keepDataErrors = true;
  host::EnsurePrivateDirectory(config.dataDir);
  host::Resources::SetContentRoot(config.contentDir);
  if (options.headless) {
    host::Engine engine(config, host::HeadlessBackends());
    const Brindle::ServiceStartup services(engine);  // before the first scene
    AddRunWideFeatures(services, config.contentDir);
    return HeadlessSession(engine, play).Run();
  }
  std::unique_ptr<host::Desktop> window;  // outlives the engine: its renderer draws on the window
  try {
    window = DesktopSession::OpenWindow(play);
  } catch (const host::DesktopUnavailable& e) {
    std::cerr << "plumvale: " << e.what() << "\nRun with --headless to play without a window.\n";
    return 3;
  }
  std::tie(config.screenWidth, config.screenHeight) = window->ScreenSize();
  host::Backends backends = window->TakeBackends();
  if (play.bot || !play.pressAt.empty())
    backends.pointer = DesktopSession::ScriptedOver(std::move(backends.pointer));
  host::Engine engine(config, host::WithHeadlessDefaults(std::move(backends)));
  const Brindle::ServiceStartup services(engine);  // before the first scene
  AddRunWideFeatures(services, config.contentDir);
  return DesktopSession(engine, *window, play).Run();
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
                 "default 1)")
      ->transform(WholeNumber<uint64_t>(0));
  app.add_flag("--headless", options.headless, "run without a window");
  PlayOptions play;
  AddPlayOptions(app, play);
  // `plumvale play --level 3` reads the game's options after the word too.
  app.add_subcommand("play", "play the game (the default)")->fallthrough();
  const LevelsCommand levels(app, options.contentDir, options.dataDir);
  const ContentCommand content(app, options.contentDir);
  const PrefsCommand prefs(app);
  const DataServerCommand dataServer(app, options.contentDir);
  const SimCommand sim(app, options.contentDir, options.seed, options.dataDir);
  const AnalyticsCommand analytics(app);
  app.require_subcommand(0, 1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here too, with 0. A refused argument is one line and exit code
    // 2, whichever of CLI11's errors it is.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    std::cerr << e.what() << '\n';
    return 2;
  }
  // What escapes a command is a data or environment failure (a catalogue that does not load, a
  // data directory that cannot be made): one line, the file named in it, and exit code 1.
  try {
    if (levels.Parsed()) return levels.Run(std::cout, std::cerr);
    if (content.Parsed()) return content.Run(std::cout, std::cerr);
    if (sim.Parsed()) return sim.Run(std::cout, std::cerr);
    if (dataServer.Parsed()) return dataServer.Run(std::cout, std::cerr);
    if (analytics.Parsed())
      return analytics.Run(host::ResolveDataDir(AsPath(options.dataDir)), std::cout, std::cerr);
    if (prefs.Parsed())
      return prefs.Run(host::ResolveDataDir(AsPath(options.dataDir)), std::cout, std::cerr);
    return RunGame(options, play);
  } catch (const host::Error& e) {
    std::cerr << e.what() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "plumvale: " << e.what() << '\n';
  }
  return 1;
}

}  // namespace plumvale
