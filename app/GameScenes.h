#pragma once

namespace host {
class SceneLoader;
}

namespace plumvale {

// Registers the game's scene builders and their build order ("Core" first).
void RegisterGameScenes(host::SceneLoader& loader);

// The shared sound effects of the start-up scene (SfxsManager): one source per effect, routed to
// the effects group, surviving scene loads.
void BuildSfxs();

}  // namespace plumvale
