#include "app/GameScenes.h"

#include <string>
#include "app/GamePlayScene.h"
#include "app/PageBuilders.h"

#include "core/Core.h"
#include "core/Informations.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/SceneController.h"
#include "core/Scenes.h"
#include "host/Audio.h"
#include "host/AudioSource.h"
#include "host/DataReader.h"
#include "host/Errors.h"
#include "host/Resources.h"
#include "host/SceneLoader.h"
#include "host/World.h"
#include "screens/SfxsManager.h"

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

}  // namespace

void BuildSfxs() {
  struct Effect {
    const char* name;
    float seconds;  // of the silent clip made when the engine has no clip of that name
    host::AudioSource* SfxsManager::*source;
  };
  static constexpr Effect EFFECTS[] = {
      {"GrabItem", 0.12f, &SfxsManager::GrabItem},
      {"DropItem", 0.2f, &SfxsManager::DropItem},
      {"TapItem", 0.1f, &SfxsManager::TapItem},
      {"DropInHole", 0.3f, &SfxsManager::DropInHole},
      {"Matched", 0.6f, &SfxsManager::Matched},
      {"Poof", 0.4f, &SfxsManager::Poof},
      {"WrongMatch", 0.35f, &SfxsManager::WrongMatch},
      {"ClickButton", 0.08f, &SfxsManager::ClickButton},
      {"Win", 1.5f, &SfxsManager::Win},
  };
  auto& root = host::CreateObject("SfxsManager");
  host::DontDestroyOnLoad(root);
  host::Audio& audio = host::Audio::Get();
  root.AddConfigured<SfxsManager>([&](SfxsManager& sfx) {
    for (const Effect& effect : EFFECTS) {
      host::AudioClipPtr clip = audio.FindClip(effect.name);
      if (!clip)
        clip = audio.AddClip(host::AudioClip{.name = effect.name, .lengthSeconds = effect.seconds});
      auto& child = host::CreateObject(effect.name, &root.GetTransform());
      sfx.*effect.source = &child.AddComponent<host::AudioSource>(
          host::AudioSourceDef{.clip = clip, .volume = 1.0f, .loop = false, .group = "Sfx"});
    }
  });
}

namespace {

// The start-up scene: the objects that live for the whole run.
void BuildCore() {
  const auto& values = host::Resources::Load<CoreSceneValues>("scenes/Core");
  auto& coreObject = host::CreateObject("Core");
  coreObject.AddComponent<Core>().FirstScene = values.firstScene;
  auto& manager = host::CreateObject("MainManager");
  host::DontDestroyOnLoad(manager);
  manager.AddComponent<MainManager>();
  BuildSfxs();
}

// The menu scene. PENDING(level map): the menu's map, its level buttons and mode selector.
void BuildMenu() {
  auto& controller = host::CreateObject("MainMenu");
  controller.AddComponent<SceneController>().SceneType = SceneEnum::Menu;
  BuildMenuPages();
}

}  // namespace

void RegisterGameScenes(host::SceneLoader& loader) {
  loader.Register("Core", BuildCore);
  loader.Register("Menu", BuildMenu);
  loader.Register("GamePlay", BuildGamePlayScene);
  loader.SetBuildOrder({"Core", "Menu", "GamePlay"});
}

void LoadGameData() {
  // Into the process's asset cache, which each engine's catalogue and table are taken from.
  (void)host::Resources::Load<LevelDataBase>(LevelDataBase::RESOURCE_PATH);
  (void)host::Resources::Load<Informations>(Informations::RESOURCE_PATH);
}

}  // namespace plumvale
