/*
 * Switches scenes in a loop with the scene controllers: Load covers the screen, StartLoad asks the
 * engine for the scene, and the new scene's controller then calls HideBlackPage and SceneLoaded.
 * These steps share one FlowState held by the engine. A start of Core mostly serves as a passage,
 * since SceneLoaded picks the scene or level to go on to from there.
 */
#include "core/Scenes.h"

#include "core/Core.h"
#include "core/MainManager.h"
#include "host/Engine.h"
#include "screens/BlackPage.h"
#include "screens/CoinSystem.h"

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

namespace {

BlackPage* Curtain() {
  return Core::Instance() != nullptr ? Core::Instance()->BlackPageRefrence : nullptr;
}

void SetCoinCounter(VisibilityState state) {
  if (CoinSystem* wallet = CoinSystem::Instance()) wallet->SetState(state);
}

}  // namespace

void Scenes::Load(SceneEnum scene, bool withBlackPage) {
  // Without a Core there is no curtain to wait for, as when StartStep sends a directly opened
  // scene to Core, so the load begins at once.
  if (BlackPage* curtain = Curtain(); withBlackPage && curtain != nullptr) {
    // The old scene stays on screen until the curtain covers it; only then is it replaced.
    curtain->Show([scene] { StartLoad(scene); }, true);
    return;
  }
  StartLoad(scene);
}

void Scenes::StartLoad(SceneEnum scene) {
  host::SceneLoader& loader = host::Engine::Instance().Scenes();
  State()._currentAsync = loader.LoadAsync(GetSceneName(scene));
  // One-shot handler: forgets the pending load once the scene is in.
  auto subscription = std::make_shared<host::Subscription>();
  *subscription = loader.SceneLoaded().Add([subscription](const host::SceneInfo&) {
    State()._currentAsync.reset();
    // The subscription sits behind a shared pointer because Add returns it only after this handler
    // has been built. Left registered, the handler would run again on later loads.
    host::Engine::Instance().Scenes().SceneLoaded().Remove(*subscription);
  });
}

void Scenes::SceneLoaded(SceneEnum scene) {
  FlowState& state = State();
  state._lastScene = state._currentScene;
  state._currentScene = scene;
  switch (scene) {
    case SceneEnum::GamePlay:
      SetCoinCounter(VisibilityState::IsShowen);
      if (MainManager::Instance() != nullptr) (void)MainManager::Instance()->CanPlayAds();
      return;
    case SceneEnum::Menu:
      SetCoinCounter(VisibilityState::IsShowen);
      return;
    case SceneEnum::Core:
      // Opening Menu directly stores its name and loads Core; this start of Core then loads Menu.
      // The name is cleared first so that a later start of Core takes the branches below; the enum
      // stays, as Load still needs it.
      if (!state._catchScene.empty()) {
        state._catchScene.clear();
        Load(state._catchSceneEnum, true);
      } else if (LevelDataBase::Instance().CurrentLevel() != 0) {
        Load(Core::Instance()->FirstScene, true);
      } else if (MainManager::Instance() != nullptr) {
        MainManager::Instance()->PlayLevel(0);  // a new player goes straight into level 1
      }
      SetCoinCounter(VisibilityState::IsHidden);
      return;
  }
}

void Scenes::HideBlackPage() {
  // The scene is announced as the player first sees it: once the curtain has opened.
  const auto announce = [] { State()._onLoadSceneEvent.Invoke(State()._currentScene); };
  if (BlackPage* curtain = Curtain(); curtain != nullptr && curtain->IsBlack()) {
    curtain->Hide(announce);
    return;
  }
  announce();
}

void Scenes::LoadAdditive(const std::string& name) {
  host::Engine::Instance().Scenes().LoadAdditive(name);
}
