#pragma once

namespace host {
class SceneLoader;
}

namespace plumvale {

// Registers the game's scene builders and their build order ("Core" first).
void RegisterGameScenes(host::SceneLoader& loader);

}  // namespace plumvale
