/*
 * Reports a started scene to Scenes when Core exists; otherwise records it as the catch scene and
 * loads Core.
 */
#include "core/SceneController.h"

#include "core/Core.h"
#include "core/Scenes.h"

void SceneController::HideBlackPage() {
  Scenes::HideBlackPage();
}

void SceneController::StartStep() {
  if (Core::Instance() != nullptr) {
    if (!ManualBlackPageHiding) HideBlackPage();
    Scenes::SceneLoaded(SceneType);
    return;
  }
  Scenes::SetCatchScene(SceneType);
  Scenes::Load(SceneEnum::Core, true);
}
