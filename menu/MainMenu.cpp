#include "menu/MainMenu.h"

#include "core/Core.h"
#include "core/Informations.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "host/Camera.h"
#include "host/Input.h"
#include "host/SceneObject.h"
#include "menu/CurveMenuCamera.h"
#include "menu/MenuNodeManager.h"
#include "menu/MenuSettings.h"
#include "screens/MusicManager.h"
#include "screens/pages/IntroPage.h"
#include "screens/pages/Page.h"

void MainMenu::OnCreate() {
  _instance = this;
}

void MainMenu::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

int32_t MainMenu::ReachedLevel() const {
  return LevelDataBase::Instance().CurrentLevel() + CustomeAddToCurrentLeve;
}

void MainMenu::StartStep() {
  SceneController::StartStep();
  // Without the start-up scene this scene is about to be replaced by it.
  if (Core::Instance() == nullptr) return;
  if (MusicManager* music = MusicManager::Instance()) music->PlayMusic(MusicType::Menu);
  CanPlay = false;
  const int32_t reached = ReachedLevel();
  if (_nodeManager != nullptr) _nodeManager->Init(reached);
  // The plant field has no chunk to grow yet: the map is open at once.
  CanPlay = true;
  if (_curveCamera != nullptr) _curveCamera->SetCameraToCurrentLevel(reached);
  // PENDING(session log): LogManager.LogAppLaunch(Fresh) here.
}

bool MainMenu::CanMoveCurved() const {
  if (!CanPlay || isHarvesting) return false;
  // Still the intro page's after it has gone, while its level loads: a tap then would offer a
  // level over the curtain.
  if (_introPage != nullptr && (_introPage->IsShown() || _introPage->IsStartingLevel()))
    return false;
  if (_settingsPage != nullptr && _settingsPage->IsShowing()) return false;
  return true;
}

void MainMenu::Instance_OnClickButton(int32_t Index) {
  Page::PlayClick();
  if (Index > ReachedLevel()) return;
  // Every level done: the last node is reachable and plays its level again.
  const int32_t count = LevelDataBase::Instance().Count();
  if (Index < 0 || Index >= count) return;
  SelectedLevel = Index;
  if (_introPage != nullptr)
    _introPage->Active(Index, 0.0f, Informations::Instance().GetLevelCoin(Index));
}

void MainMenu::PlayLevel() {
  if (MainManager* manager = MainManager::Instance()) manager->PlayLevel(SelectedLevel);
}

host::Vec3 MainMenu::worldToUISpace(const host::Vec3& worldPos) const {
  if (_camera2 == nullptr) return host::Vec3(0.0f);
  const host::Vec3 screen = _camera2->WorldToScreenPoint(worldPos);
  return host::Vec3(screen.x, screen.y, 0.0f);
}

void MainMenu::Update() {
  // The back key closes the intro page (the page decides whether it may).
  if (_introPage != nullptr && _introPage->IsShown() && host::Input::GetKeyDown(host::Key::Escape))
    _introPage->OnBackKey();
}
