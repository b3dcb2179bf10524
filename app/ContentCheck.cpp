#include "app/ContentCheck.h"

#include <fmt/format.h>
#include <optional>
#include <set>

#include "app/AnalyticsBuilders.h"
#include "app/GamePlayScene.h"
#include "app/GameScenes.h"
#include "app/LevelStart.h"
#include "app/MenuScene.h"
#include "core/GamePlay.h"
#include "core/Informations.h"
#include "core/ItemTemplate.h"
#include "core/LevelDataBase.h"
#include "host/AnimatorController.h"
#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Files.h"
#include "host/Resources.h"
#include "host/TempDirectory.h"
#include "host/Time.h"
#include "host/backends/Backends.h"

namespace plumvale {
namespace {

namespace fs = std::filesystem;

// The asset of `file`, or nothing with its problem added to `report`.
template <class T>
std::optional<T> ReadInto(ContentReport& report, const fs::path& file) {
  try {
    return host::Resources::Read<T>(file);
  } catch (const host::Error& e) {
    report.problems.emplace_back(e.what());
    return std::nullopt;
  }
}

// Long enough for the start-up scene, the menu, the curtain and a second of play.
constexpr double BOOT_SECONDS = 12.0;
constexpr int PLAY_FRAMES = 60;

// Plays the game headless from its start-up scene through the menu into level 1 in `mode`, on
// a throw-away store, so that every value the scenes' builders and their objects read as they
// are made and started is read as the game reads it: the pages, the HUD, the wallet, the stars,
// whatever a scene gains later. The first content error that reaches the frame loop, or nothing.
std::optional<std::string> TrialBoot(const fs::path& contentRoot, GameMode mode) {
  const fs::path previousRoot = host::Resources::ContentRoot();
  host::Resources::SetContentRoot(contentRoot);
  const host::TempDirectory dataDir("plumvale-check");
  std::optional<std::string> error;
  try {
    host::Engine engine(host::EngineConfig{.dataDir = dataDir.Path(),
                                           .prefsDurability = host::PrefDurability::ThrowAway,
                                           .keepDataErrors = true},
                        host::HeadlessBackends());
    RegisterGameScenes(engine.Scenes());
    StartLevelOnceMenuIsUp(1, mode);
    engine.Scenes().LoadFirstScene();
    int played = 0;
    while (!engine.DataErrorCaught() && played < PLAY_FRAMES &&
           host::Time::TimeExact() < BOOT_SECONDS) {
      engine.RunFrame(1.0f / 60.0f);
      const GamePlay* session = GamePlay::Instance();
      if (session != nullptr && session->CurrentState == GameState::GamePlay) ++played;
    }
    error = engine.DataErrorCaught();
  } catch (const host::Error& e) {
    error = e.what();
  }
  // What the boot built came from this root and may be stale by the next check.
  host::Resources::ClearCache();
  host::Resources::SetContentRoot(previousRoot);
  return error;
}

}  // namespace

ContentReport CheckContent(const fs::path& contentRoot) {
  ContentReport report;

  // The play scene first: the catalogue's check counts its tutorial places.
  if (ReadInto<CoreSceneValues>(report, contentRoot / "scenes" / "Core.json")) ++report.scenes;
  const fs::path playScene = contentRoot / "scenes" / "GamePlay.json";
  const std::optional<GamePlayValues> play = ReadInto<GamePlayValues>(report, playScene);
  if (play) ++report.scenes;
  if (ReadInto<MenuSceneValues>(report, contentRoot / "scenes" / "Menu.json")) ++report.scenes;
  if (ReadInto<AnalyticsSceneValues>(report, contentRoot / "scenes" / "CoreAnalytics.json"))
    ++report.scenes;
  (void)ReadInto<AnalyticsSettings>(report, contentRoot / "config.json");

  // The catalogue's own check reads the kinds it names and the economy table; without a
  // catalogue, the table is read alone.
  std::set<std::string> named;
  if (const auto catalogue = ReadInto<LevelDataBase>(report, LevelDataBase::FileIn(contentRoot))) {
    report.levels = catalogue->Levels.size();
    const std::optional<size_t> places =
        play ? std::optional<size_t>(play->tutorialPlaces.size()) : std::nullopt;
    for (const LevelDataBase::Problem& problem : catalogue->Validate(contentRoot, places)) {
      report.problems.push_back(problem.text);
    }
    for (const LevelDataBase::Level& level : catalogue->Levels) {
      named.insert(level.Items.begin(), level.Items.end());
      named.insert(level.TrippleItems.begin(), level.TrippleItems.end());
    }
  } else {
    for (std::string& problem : Informations::Validate(contentRoot)) {
      report.problems.push_back(std::move(problem));
    }
  }

  // Every recipe, named or not: a kind the catalogue does not list yet is one the designers
  // are about to add.
  const fs::path items = contentRoot / "items";
  for (const std::string& name : host::Files::ListDirectory(items, host::Files::Entries::Files)) {
    if (!name.ends_with(".json")) continue;
    ++report.itemKinds;
    if (named.contains(name.substr(0, name.size() - 5))) continue;  // checked with the catalogue
    (void)ReadInto<ItemTemplate>(report, items / name);
  }

  const fs::path animations =
      contentRoot / (std::string(host::AnimatorControllers::RESOURCE) + ".json");
  if (const auto controllers = ReadInto<host::AnimatorControllers>(report, animations)) {
    report.controllers = controllers->All().size();
    for (const auto& [member, name] :
         play ? play->parts.Controllers() : std::vector<std::pair<std::string, std::string>>{}) {
      if (!controllers->Find(name)) {
        report.problems.push_back(fmt::format("{}: {}: no animator controller \"{}\" in {}",
                                              playScene.string(), member, name,
                                              animations.string()));
      }
    }
  }

  // What reads fine file by file is then read as the game reads it, in both modes; with a
  // problem already found, the boot would stop at it or at one that follows from it.
  if (report.problems.empty()) {
    for (const GameMode mode : {GameMode::Normal, GameMode::Tripple}) {
      if (auto error = TrialBoot(contentRoot, mode)) {
        report.problems.push_back(std::move(*error));
        break;
      }
    }
  }
  if (report.problems.empty()) {
    // Every scene file was read by the boot, the menu's included.
    report.scenes = 0;
    for (const std::string& name :
         host::Files::ListDirectory(contentRoot / "scenes", host::Files::Entries::Files)) {
      if (name.ends_with(".json")) ++report.scenes;
    }
  }
  return report;
}

}  // namespace plumvale
