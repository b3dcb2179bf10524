#include "screens/pages/PauseSystem.h"

#include "core/GamePlay.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "screens/pages/HouseAdPage.h"
#include "screens/pages/Page.h"

void PauseSystem::Start() {
  cantClick = false;
  if (_pauseButtonObject != nullptr) _pauseButtonObject->SetActive(true);
  if (_page != nullptr) _page->Hide();
  if (_parentObject != nullptr) _parentObject->SetActive(true);
}

bool PauseSystem::IsPaused() const {
  return _page != nullptr && _page->IsShown();
}

bool PauseSystem::CanPause() {
  const GamePlay* session = GamePlay::Instance();
  // A house ad holds the game itself, and gives the time back when it closes.
  if (HouseAdPage::Showing() != nullptr) return false;
  // Another page holds the game; and a won level has nothing left to pause: its win page is
  // up or about to be, and the pause page's menu button would leave without the reward.
  return session != nullptr && !session->IsPuase && session->CurrentState != GameState::Win;
}

void PauseSystem::Pause() {
  if (!CanPause()) return;
  Page::PlayClick();
  Hold();
}

void PauseSystem::Hold() {
  GamePlay::Instance()->IsPuase = true;
  cantClick = false;
  host::Time::SetTimeScale(0.0f);
  if (_pauseButtonObject != nullptr) _pauseButtonObject->SetActive(false);
  if (_page != nullptr) _page->Show();
}

void PauseSystem::OnResumeClick() {
  if (cantClick) return;
  Page::PlayClick();
  cantClick = true;
  RunTime();
  if (_page == nullptr) return;
  _page->Close(Page::CLOSE_SECONDS, [this] {
    if (_pauseButtonObject != nullptr) _pauseButtonObject->SetActive(true);
    _page->Hide();
    if (GamePlay* session = GamePlay::Instance()) session->IsPuase = false;
  });
}

void PauseSystem::OnResetClick() {
  if (cantClick) return;
  Page::PlayClick();
  RunTime();
  cantClick = true;
  if (MainManager* manager = MainManager::Instance()) manager->PlayGame();
}

void PauseSystem::OnMenuClick() {
  if (cantClick) return;
  Page::PlayClick();
  RunTime();
  cantClick = true;
  Scenes::Load(SceneEnum::Menu, true);
}

bool PauseSystem::OnBackKey() {
  if (!IsPaused()) return false;
  OnResumeClick();
  return true;
}

void PauseSystem::OnApplicationPause(bool paused) {
  // Without the button's click: the player has only turned to another window.
  if (paused && CanPause()) Hold();
}

void PauseSystem::OnDestroy() {
  // A scene left while paused does not leave the next one standing still.
  if (IsPaused()) RunTime();
}

void PauseSystem::RunTime() {
  host::Time::SetTimeScale(1.0f);
}
