/*
 * Turns registered builder functions into open scenes. A single load waits in a queue until
 * FinishLoads completes it, which tears down the open scenes before building the new one; an
 * additive load builds at once and leaves the others open. Both go through Build, which records
 * the scene and makes its handle current in the World, and both end by raising the loaded event.
 */
#include "host/SceneLoader.h"

#include "host/Engine.h"
#include "host/Guard.h"
#include "host/Log.h"

namespace host {

void SceneLoader::Register(const std::string& name, Builder builder) {
  builders_[name] = std::move(builder);
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadAsync(const std::string& name) {
  if (!Has(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded: no scene of that name is in the build.");
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  operation->sceneName = name;
  pending_.push_back(Pending{operation, Time::FrameCount()});
  return operation;
}

bool SceneLoader::LoadAdditive(const std::string& name) {
  if (!Has(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded: no scene of that name is in the build.");
    return false;
  }
  World& world = Engine::Instance().GetWorld();
  const int previous = world.CurrentScene();
  const SceneInfo info = Build(name);
  // Restored before the handlers run, so they already see the earlier scene as current.
  world.SetCurrentScene(previous);
  GuardedCall("scene-loaded handler", nullptr, [&] { sceneLoaded_.Invoke(info); });
  return true;
}

bool SceneLoader::LoadFirstScene() {
  if (buildOrder_.empty() || !Has(buildOrder_.front())) {
    Log::Error("No first scene to load: the build order is empty or names an unknown scene.");
    return false;
  }
  if (Engine::Instance().Clock().inFrame) {
    // Asked for by a callback: the open scenes' objects live until the end of the frame, where
    // finished loads are taken in.
    auto operation = std::make_shared<AsyncOperation>();
    operation->sceneName = buildOrder_.front();
    // One frame back, so that this frame's FinishLoads accepts it: asked in frame 10 it stores 9,
    // and 10 <= 9 fails. Loads queued earlier still go first.
    pending_.push_back(Pending{std::move(operation), Time::FrameCount() - 1});
    return true;
  }
  LoadSingleNow(buildOrder_.front(), nullptr);
  return true;
}

void SceneLoader::FinishLoads(int64_t frame) {
  for (auto& p : pending_) {
    if (p.operation->progress < 0.9f) p.operation->progress = 0.9f;
  }
  if (pending_.empty() || frame <= pending_.front().askedFrame) return;
  // Leaves the queue before building, as a builder or handler may queue another load. The local
  // also keeps the operation alive for the name and pointer passed on.
  Pending next = std::move(pending_.front());
  pending_.pop_front();
  LoadSingleNow(next.operation->sceneName, next.operation.get());
}

void SceneLoader::LoadSingleNow(const std::string& name, AsyncOperation* operation) {
  World& world = Engine::Instance().GetWorld();
  // Handles from Build count up from 1, so the persistent scene, -1, is not among these.
  for (const auto& scene : open_) world.DestroySceneNow(scene.handle);
  open_.clear();
  const SceneInfo info = Build(name);
  if (operation != nullptr) {
    operation->isDone = true;
    operation->progress = 1.0f;
  }
  GuardedCall("scene-loaded handler", nullptr, [&] { sceneLoaded_.Invoke(info); });
}

SceneInfo SceneLoader::Build(const std::string& name) {
  World& world = Engine::Instance().GetWorld();
  SceneInfo info{nextHandle_++, name};
  open_.push_back(info);
  // A single load makes the new scene the active one; an additive load builds its objects into
  // its own scene and then the caller restores the active one.
  world.SetCurrentScene(info.handle);
  GuardedCall("scene builder", nullptr, [&] { builders_.at(name)(); });
  return info;
}

}  // namespace host
