#pragma once

#include <cstdint>

#include "core/SceneEnum.h"
#include "host/AudioClip.h"

namespace host {
class DataReader;
class SceneLoader;
}  // namespace host

namespace plumvale {

// Authored values of the start-up scene, data/scenes/Core.json: the scene the game opens after
// it (data/scenes/README.md). FromData throws host::DataError naming the file and the member.
struct CoreSceneValues {
  SceneEnum firstScene = SceneEnum::Menu;
  int32_t maxStar = 10;  // stars per star chest

  static CoreSceneValues FromData(const host::DataReader& data);
};

// Registers the game's scene builders and their build order ("Core" first).
void RegisterGameScenes(host::SceneLoader& loader);

// The shared sound effects of the start-up scene (SfxsManager): one source per effect, routed to
// the effects group, surviving scene loads.
void BuildSfxs();

// The music of the start-up scene (MusicManager, surviving scene loads): the mixer's music and
// effects groups, the menu and game loops in the music group, silent until the first fade,
// with the fade's values from scenes/Core.json ("Music").
void BuildMusic();

// The engine's clip of this name; when it has none (the tests' engines make no sounds), a silent
// stand-in of `seconds`, so that a source plays (and is heard playing) all the same.
host::AudioClipPtr EffectClip(const char* name, float seconds);

// Loads the level catalogue and the economy table, which the scenes read, from the content
// root. Called before the first scene, so that one that does not load stops the program with
// its error (host::DataError: file, member, problem) instead of breaking every scene.
void LoadGameData();

}  // namespace plumvale
