#pragma once

#include <memory>
#include <string>

#include "core/SceneEnum.h"
#include "host/Event.h"
#include "host/SceneLoader.h"

// The scene loader of the game: loads scenes behind the loading curtain, remembers which scene
// is current, and the scene to come back to when some other scene was opened before the
// start-up scene. Its state lives with the engine: a new engine starts at the start-up scene.
class Scenes {
 public:
  Scenes() = delete;

  static void Load(SceneEnum scene, bool withBlackPage);
  static void SetCatchScene(SceneEnum scene);
  // A scene controller reports that its scene has started.
  static void SceneLoaded(SceneEnum scene);
  // Lifts the curtain and announces the current scene.
  static void HideBlackPage();
  static void LoadStartScene() { Load(CatchSceneEnum(), true); }
  static std::string GetSceneName(SceneEnum scene);

  static SceneEnum CurrentScene() { return State()._currentScene; }
  static SceneEnum LastScene() { return State()._lastScene; }
  static const std::string& CatchScene() { return State()._catchScene; }
  static SceneEnum CatchSceneEnum() { return State()._catchSceneEnum; }
  static host::Event<SceneEnum>& OnLoadSceneEvent() { return State()._onLoadSceneEvent; }
  // The pending asynchronous load, or null.
  static const std::shared_ptr<host::AsyncOperation>& currentAsync() {
    return State()._currentAsync;
  }

  // Named scenes loaded at once on top of the open ones.
  static void LoadAdditive(const std::string& name);
  static void LoadMap(const std::string& mapName) { LoadAdditive(mapName); }
  static void LoadLevel(const std::string& levelName) { LoadAdditive(levelName); }
  static void LoadRoom(int index) {}
  static void LoadLevel(int index) {}

 private:
  struct FlowState {
    SceneEnum _currentScene = SceneEnum::Core;
    SceneEnum _lastScene = SceneEnum::Core;
    std::string _catchScene;
    SceneEnum _catchSceneEnum = SceneEnum::Menu;
    host::Event<SceneEnum> _onLoadSceneEvent;
    std::shared_ptr<host::AsyncOperation> _currentAsync;
  };
  static FlowState& State();
  static void StartLoad(SceneEnum scene);
};
