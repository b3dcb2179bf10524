#include "app/GameScenes.h"

#include <string>

#include "core/Core.h"
#include "core/MainManager.h"
#include "core/SceneController.h"
#include "core/Scenes.h"
#include "host/DataReader.h"
#include "host/Errors.h"
#include "host/Resources.h"
#include "host/SceneLoader.h"
#include "host/World.h"

namespace plumvale {
namespace {

SceneEnum SceneFromName(const host::DataReader& data, const std::string& member) {
  const std::string name = data.String(member);
  for (SceneEnum scene : {SceneEnum::Core, SceneEnum::Menu, SceneEnum::GamePlay}) {
    if (Scenes::GetSceneName(scene) == name) return scene;
  }
  throw host::DataError(data.Path() + "." + member + ": unknown scene \"" + name + "\"");
}

// Authored values of the start-up scene.
struct CoreSceneValues {
  SceneEnum firstScene = SceneEnum::Menu;
  static CoreSceneValues FromData(const host::DataReader& data) {
    return CoreSceneValues{SceneFromName(data, "FirstScene")};
  }
};

// The start-up scene: the objects that live for the whole run.
void BuildCore() {
  const auto& values = host::Resources::Load<CoreSceneValues>("scenes/Core");
  auto& coreObject = host::CreateObject("Core");
  coreObject.AddComponent<Core>().FirstScene = values.firstScene;
  auto& manager = host::CreateObject("MainManager");
  host::DontDestroyOnLoad(manager);
  manager.AddComponent<MainManager>();
}

// The menu scene; the level map joins it later.
void BuildMenu() {
  auto& controller = host::CreateObject("MainMenu");
  controller.AddComponent<SceneController>().SceneType = SceneEnum::Menu;
}

void BuildGamePlay() {
  auto& controller = host::CreateObject("GamePlay");
  controller.AddComponent<SceneController>().SceneType = SceneEnum::GamePlay;
}

}  // namespace

void RegisterGameScenes(host::SceneLoader& loader) {
  loader.Register("Core", BuildCore);
  loader.Register("Menu", BuildMenu);
  loader.Register("GamePlay", BuildGamePlay);
  loader.SetBuildOrder({"Core", "Menu", "GamePlay"});
}

}  // namespace plumvale
