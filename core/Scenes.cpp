#include "core/Scenes.h"

#include "core/Core.h"
#include "core/MainManager.h"
#include "host/Engine.h"

Scenes::FlowState& Scenes::State() {
  return host::Engine::Instance().State<FlowState>();
}

std::string Scenes::GetSceneName(SceneEnum scene) {
  switch (scene) {
    case SceneEnum::Core:
      return "Core";
    case SceneEnum::Menu:
      return "Menu";
    case SceneEnum::GamePlay:
      return "GamePlay";
  }
  return "";
}

void Scenes::SetCatchScene(SceneEnum scene) {
  State()._catchScene = GetSceneName(scene);
  State()._catchSceneEnum = scene;
}

void Scenes::Load(SceneEnum scene, bool withBlackPage) {
  // PENDING(curtain): with withBlackPage and a core object, the curtain closes first and the
  // load starts when it covers the screen; until then a load starts at once, as it does when no
  // core object exists.
  (void)withBlackPage;  // PENDING(curtain)
  StartLoad(scene);
}

void Scenes::StartLoad(SceneEnum scene) {
  host::SceneLoader& loader = host::Engine::Instance().Scenes();
  State()._currentAsync = loader.LoadAsync(GetSceneName(scene));
  // One-shot handler: forgets the pending load once the scene is in.
  auto subscription = std::make_shared<host::Subscription>();
  *subscription = loader.SceneLoaded().Add([subscription](const host::SceneInfo&) {
    State()._currentAsync.reset();
    host::Engine::Instance().Scenes().SceneLoaded().Remove(*subscription);
  });
}

void Scenes::SceneLoaded(SceneEnum scene) {
  FlowState& state = State();
  state._lastScene = state._currentScene;
  state._currentScene = scene;
  switch (scene) {
    case SceneEnum::GamePlay:
      // PENDING(wallet): show the coin counter (CoinSystem.SetState(IsShowen)) here.
      if (MainManager::Instance() != nullptr) (void)MainManager::Instance()->CanPlayAds();
      return;
    case SceneEnum::Menu:
      // PENDING(wallet): show the coin counter here.
      return;
    case SceneEnum::Core:
      if (!state._catchScene.empty()) {
        state._catchScene.clear();
        Load(state._catchSceneEnum, true);
      } else if (LevelDataBase::Instance().CurrentLevel() != 0) {
        Load(Core::Instance()->FirstScene, true);
      } else if (MainManager::Instance() != nullptr) {
        MainManager::Instance()->PlayLevel(0);  // a new player goes straight into level 1
      }
      return;
  }
}

void Scenes::HideBlackPage() {
  // PENDING(curtain): when the curtain is down it opens first and announces the scene when it
  // has; with no curtain down the scene is announced at once.
  State()._onLoadSceneEvent.Invoke(State()._currentScene);
}

void Scenes::LoadAdditive(const std::string& name) {
  host::Engine::Instance().Scenes().LoadAdditive(name);
}
