#include "app/ContentCheck.h"

#include <fmt/format.h>
#include <optional>
#include <set>

#include "app/GamePlayScene.h"
#include "app/GameScenes.h"
#include "app/MenuScene.h"
#include "core/Informations.h"
#include "core/ItemTemplate.h"
#include "core/LevelDataBase.h"
#include "host/AnimatorController.h"
#include "host/Errors.h"
#include "host/Files.h"
#include "host/Resources.h"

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

}  // namespace

ContentReport CheckContent(const fs::path& contentRoot) {
  ContentReport report;

  // The play scene first: the catalogue's check counts its tutorial places.
  if (ReadInto<CoreSceneValues>(report, contentRoot / "scenes" / "Core.json")) ++report.scenes;
  const fs::path playScene = contentRoot / "scenes" / "GamePlay.json";
  const std::optional<GamePlayValues> play = ReadInto<GamePlayValues>(report, playScene);
  if (play) ++report.scenes;
  if (ReadInto<MenuSceneValues>(report, contentRoot / "scenes" / "Menu.json")) ++report.scenes;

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
  return report;
}

}  // namespace plumvale
