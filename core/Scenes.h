#pragma once

#include <memory>
#include <string>

#include "core/SceneEnum.h"
#include "host/Event.h"
#include "host/SceneLoader.h"

// The scene loader of the game: loads scenes behind the loading curtain, remembers which scene
// is current, and the scene to come back to when some other scene was opened before the
// start-up scene. State lives for the whole process.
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

  static SceneEnum CurrentScene() { return _currentScene; }
  static SceneEnum LastScene() { return _lastScene; }
  static const std::string& CatchScene() { return _catchScene; }
  static SceneEnum CatchSceneEnum() { return _catchSceneEnum; }
  static host::Event<SceneEnum>& OnLoadSceneEvent() { return _onLoadSceneEvent; }
  // The pending asynchronous load, or null.
  static const std::shared_ptr<host::AsyncOperation>& currentAsync() { return _currentAsync; }

  // Named scenes loaded at once on top of the open ones.
  static void LoadAdditive(const std::string& name);
  static void LoadMap(const std::string& mapName) { LoadAdditive(mapName); }
  static void LoadLevel(const std::string& levelName) { LoadAdditive(levelName); }
  static void LoadRoom(int index) {}
  static void LoadLevel(int index) {}

  // Back to the state of a fresh process (each test builds a new engine).
  static void ResetState();

 private:
  static void StartLoad(SceneEnum scene);

  static inline SceneEnum _currentScene = SceneEnum::Core;
  static inline SceneEnum _lastScene = SceneEnum::Core;
  static inline std::string _catchScene;
  static inline SceneEnum _catchSceneEnum = SceneEnum::Menu;
  static inline host::Event<SceneEnum> _onLoadSceneEvent;
  static inline std::shared_ptr<host::AsyncOperation> _currentAsync;
};
