#pragma once

#include "host/AudioClip.h"

namespace host {
class SceneLoader;
}

namespace plumvale {

// Registers the game's scene builders and their build order ("Core" first).
void RegisterGameScenes(host::SceneLoader& loader);

// The engine's clip of this name; when it has none (the tests' engines make no sounds), a silent
// stand-in of `seconds`, so that a source plays (and is heard playing) all the same.
host::AudioClipPtr EffectClip(const char* name, float seconds);

// The shared sound effects of the start-up scene (SfxsManager): one source per effect, routed to
// the effects group, surviving scene loads.
void BuildSfxs();

// Loads the level catalogue and the economy table, which the scenes read, from the content
// root. Called before the first scene, so that one that does not load stops the program with
// its error (host::DataError: file, member, problem) instead of breaking every scene.
void LoadGameData();

}  // namespace plumvale
