#include "app/GameScenes.h"

#include <string>
#include "app/GamePlayScene.h"
#include "app/MenuScene.h"
#include "app/RunWideScreens.h"

#include "core/Core.h"
#include "core/Informations.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "host/Audio.h"
#include "host/AudioSource.h"
#include "host/DataReader.h"
#include "host/Resources.h"
#include "host/SceneLoader.h"
#include "host/World.h"
#include "screens/SfxsManager.h"

namespace plumvale {

CoreSceneValues CoreSceneValues::FromData(const host::DataReader& data) {
  const host::DataReader first = data.Member("FirstScene");
  const std::string name = first.AsString();
  // Not "Core": the start-up scene opening itself would start the game over for ever.
  for (SceneEnum scene : {SceneEnum::Menu, SceneEnum::GamePlay}) {
    if (Scenes::GetSceneName(scene) == name) return CoreSceneValues{scene};
  }
  first.Fail("unknown scene \"" + name + "\" (expected \"Menu\" or \"GamePlay\")");
}

host::AudioClipPtr EffectClip(const char* name, float seconds) {
  host::Audio& audio = host::Audio::Get();
  if (host::AudioClipPtr clip = audio.FindClip(name)) return clip;
  return audio.AddClip(host::AudioClip{.name = name, .lengthSeconds = seconds});
}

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
  root.AddConfigured<SfxsManager>([&](SfxsManager& sfx) {
    for (const Effect& effect : EFFECTS) {
      host::AudioClipPtr clip = EffectClip(effect.name, effect.seconds);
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
  Core& core = coreObject.AddComponent<Core>();
  core.FirstScene = values.firstScene;
  core.BlackPageRefrence = &BuildRunWideScreens();
  auto& manager = host::CreateObject("MainManager");
  host::DontDestroyOnLoad(manager);
  manager.AddComponent<MainManager>();
  BuildSfxs();
}

}  // namespace

void RegisterGameScenes(host::SceneLoader& loader) {
  loader.Register("Core", BuildCore);
  loader.Register("Menu", BuildMenuScene);
  loader.Register("GamePlay", BuildGamePlayScene);
  loader.SetBuildOrder({"Core", "Menu", "GamePlay"});
}

void LoadGameData() {
  // Into the process's asset cache, which each engine's catalogue and table are taken from.
  (void)host::Resources::Load<LevelDataBase>(LevelDataBase::RESOURCE_PATH);
  (void)host::Resources::Load<Informations>(Informations::RESOURCE_PATH);
}

}  // namespace plumvale
