#include "app/GameScenes.h"

#include "host/SceneLoader.h"

namespace plumvale {

void RegisterGameScenes(host::SceneLoader& loader) {
  loader.Register("Core", [] {});
  loader.SetBuildOrder({"Core"});
}

}  // namespace plumvale
