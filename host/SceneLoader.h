#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/Event.h"

namespace host {

// A pending asynchronous scene load; done once the new scene's objects exist.
struct AsyncOperation {
  std::string sceneName;
  bool isDone = false;
  float progress = 0.0f;  // 0 when asked, 0.9 while waiting for its frame, 1 when done
};

struct SceneInfo {
  int handle = 0;
  std::string name;
};

// Scenes are built by C++ builders registered under their names. A single load replaces the
// open scenes (objects marked persistent stay) a frame or more after it is asked for; an
// additive load builds on top of the open scenes at once.
class SceneLoader {
 public:
  using Builder = std::function<void()>;

  void Register(const std::string& name, Builder builder);
  bool Has(const std::string& name) const { return builders_.count(name) != 0; }
  // Scene names in build order; the first is the one the program starts in.
  void SetBuildOrder(std::vector<std::string> names) { buildOrder_ = std::move(names); }
  const std::vector<std::string>& BuildOrder() const { return buildOrder_; }

  // Null (and an error in the log) when no scene has this name.
  std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name);
  bool LoadAdditive(const std::string& name);
  // Loads the first scene of the build order in place of whatever is open: at once between
  // frames, at the end of the frame when asked for during one (like a single load, the open
  // scenes' objects live until then).
  bool LoadFirstScene();

  // Raised after a scene's builder has run and its objects exist.
  Event<const SceneInfo&>& SceneLoaded() { return sceneLoaded_; }

  const std::vector<SceneInfo>& OpenScenes() const { return open_; }
  const SceneInfo* ActiveScene() const { return open_.empty() ? nullptr : &open_.front(); }
  bool LoadPending() const { return !pending_.empty(); }

  // Frame phase: completes the oldest single load whose frame has come.
  void FinishLoads(int64_t frame);

 private:
  struct Pending {
    std::shared_ptr<AsyncOperation> operation;
    int64_t askedFrame;
  };
  void LoadSingleNow(const std::string& name, AsyncOperation* operation);
  SceneInfo Build(const std::string& name);

  std::map<std::string, Builder> builders_;
  std::vector<std::string> buildOrder_;
  std::deque<Pending> pending_;
  std::vector<SceneInfo> open_;
  Event<const SceneInfo&> sceneLoaded_;
  int nextHandle_ = 1;
};

}  // namespace host
