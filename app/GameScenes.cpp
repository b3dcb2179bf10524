/*
 * Registers the game's three scenes and builds the start-up one, whose objects carry sound,
 * progress, analytics and ads through the run. The start-up scene reads its settings from one data
 * file, which is read through two value types: one for the first scene and the star limit, one for
 * the music. Music is built before the effects because it adds the mixer groups that both kinds of
 * source name. The asset load at the end is separate from the scenes and fills the cache they draw
 * on.
 */
#include "app/GameScenes.h"

#include <string>

#include "app/AnalyticsBuilders.h"
#include "app/GamePlayScene.h"
#include "app/MenuScene.h"
#include "app/RunWideAds.h"
#include "app/RunWideScreens.h"

#include "core/Core.h"
#include "core/Informations.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "core/StarChest.h"
#include "host/Audio.h"
#include "host/AudioMixer.h"
#include "host/AudioSource.h"
#include "host/DataReader.h"
#include "host/Resources.h"
#include "host/SceneLoader.h"
#include "host/World.h"
#include "screens/MusicManager.h"
#include "screens/SfxsManager.h"

namespace plumvale {

// The accepted spellings come from Scenes::GetSceneName, while the error text lists them by hand,
// so a renamed scene needs both changed. The star limit is read before the name is matched, so its
// range is checked first.
CoreSceneValues CoreSceneValues::FromData(const host::DataReader& data) {
  const host::DataReader first = data.Member("FirstScene");
  const std::string name = first.AsString();
  // Not "Core": the start-up scene opening itself would start the game over for ever.
  const int32_t maxStar = data.Object("StarChest").IntIn("MaxStar", 1, 100000);
  for (SceneEnum scene : {SceneEnum::Menu, SceneEnum::GamePlay}) {
    if (Scenes::GetSceneName(scene) == name)
      return CoreSceneValues{.firstScene = scene, .maxStar = maxStar};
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
    // A pointer to member: it says which field of SfxsManager receives the source, so one loop can
    // fill them all.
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
  // The sources are children of this object, so keeping the root across scene loads keeps them
  // too. A new effect needs a field in SfxsManager and a row in the table.
  auto& root = host::CreateObject("SfxsManager");
  host::DontDestroyOnLoad(root);
  root.AddConfigured<SfxsManager>([&](SfxsManager& sfx) {
    for (const Effect& effect : EFFECTS) {
      host::AudioClipPtr clip = EffectClip(effect.name, effect.seconds);
      auto& child = host::CreateObject(effect.name, &root.GetTransform());
      // Writes the new source into the field named by the table row, which is why this runs inside
      // the configuring callback, where the manager is at hand.
      sfx.*effect.source = &child.AddComponent<host::AudioSource>(host::AudioSourceDef{
          .clip = clip, .volume = 1.0f, .loop = false, .group = MusicManager::SFX_GROUP});
    }
  });
}

namespace {

// The authored values of the music (scenes/Core.json, member "Music"; data/scenes/Core.md).
struct MusicValues {
  float transitionDuration = 0.0f;  // seconds of game time
  float menuMaxVolume = 0.0f;       // 0..1
  float gameMaxVolume = 0.0f;

  static MusicValues FromData(const host::DataReader& data) {
    const host::DataReader music = data.Object("Music");
    return MusicValues{.transitionDuration = music.FloatIn("TransitionDuration", 0.0f, 60.0f),
                       .menuMaxVolume = music.FloatIn("MenuMaxVolume", 0.0f, 1.0f),
                       .gameMaxVolume = music.FloatIn("GameMaxVolume", 0.0f, 1.0f)};
  }
};

}  // namespace

void BuildMusic() {
  // The same file as CoreSceneValues, read as another type that takes just the "Music" member.
  const auto& values = host::Resources::Load<MusicValues>("scenes/Core");
  host::AudioMixer& mixer = host::Audio::Get().Mixer();
  mixer.AddGroup(MusicManager::MUSIC_GROUP, MusicManager::MUSIC_PARAMETER);
  // The effects' group is added here although its sources are made in BuildSfxs, so BuildCore
  // calls this function first.
  mixer.AddGroup(MusicManager::SFX_GROUP, MusicManager::SFX_PARAMETER);
  auto& root = host::CreateObject("MusicManager");
  host::DontDestroyOnLoad(root);
  // Silent until the first fade raises one of them.
  const auto loop = [&root](const char* name, float seconds) -> host::AudioSource& {
    auto& child = host::CreateObject(name, &root.GetTransform());
    return child.AddComponent<host::AudioSource>(
        host::AudioSourceDef{.clip = EffectClip(name, seconds),
                             .volume = 0.0f,
                             .loop = true,
                             .group = MusicManager::MUSIC_GROUP});
  };
  // The lengths apply to silent replacements. Both loops are made at volume 0 and handed to the
  // manager together with the ceiling for each.
  host::AudioSource& menu = loop("MenuMusic", 9.6f);
  host::AudioSource& game = loop("GameMusic", 8.3f);
  root.AddConfigured<MusicManager>([&](MusicManager& music) {
    music.BaseAudioMixer = &mixer;
    music.MenuAudioSource = &menu;
    music.GameAudioSource = &game;
    music.TransitionDuration = values.transitionDuration;
    music.MenuMaxVolume = values.menuMaxVolume;
    music.GameMaxVolume = values.gameMaxVolume;
  });
}

namespace {

// The start-up scene: the objects that live for the whole run.
void BuildCore() {
  const auto& values = host::Resources::Load<CoreSceneValues>("scenes/Core");
  auto& coreObject = host::CreateObject("Core");
  Core& core = coreObject.AddComponent<Core>();
  // Assigned after AddComponent has returned, so code that runs during that call does not see the
  // first scene or the black page yet. The chest below gets its limit through AddConfigured
  // instead.
  core.FirstScene = values.firstScene;
  core.BlackPageRefrence = &BuildRunWideScreens();
  auto& manager = host::CreateObject("MainManager");
  host::DontDestroyOnLoad(manager);
  manager.AddComponent<MainManager>();
  auto& chest = host::CreateObject("StarChest");
  host::DontDestroyOnLoad(chest);
  chest.AddConfigured<StarChest>([&](StarChest& c) { c.MaxStar = values.maxStar; });
  BuildMusic();
  BuildSfxs();
  BuildAnalytics();
  BuildRunWideAds();
}

}  // namespace

// The names in the build order have to match the registered ones. "Core" stands first; the scene
// that follows it is chosen by the FirstScene value and not by this order.
void RegisterGameScenes(host::SceneLoader& loader) {
  loader.Register("Core", BuildCore);
  loader.Register("Menu", BuildMenuScene);
  loader.Register("GamePlay", BuildGamePlayScene);
  loader.SetBuildOrder({"Core", "Menu", "GamePlay"});
}

// The returned objects are dropped because the calls are made for their effect on the cache.
void LoadGameData() {
  // Into the process's asset cache, which each engine's catalogue and table are taken from.
  (void)host::Resources::Load<LevelDataBase>(LevelDataBase::RESOURCE_PATH);
  (void)host::Resources::Load<Informations>(Informations::RESOURCE_PATH);
}

}  // namespace plumvale
