/*
 * Flips the game mode on a press and redraws both halves of the button from the manager's mode,
 * keeping no state of its own.
 */
#include "menu/MenuGameSelector.h"

#include "core/Core.h"
#include "core/MainManager.h"
#include "host/UIImage.h"
#include "screens/pages/Page.h"

void MenuGameSelector::Start() {
  // Without a Core the images keep the look they were set up with.
  if (Core::Instance() != nullptr) Refresh();
}

void MenuGameSelector::Refresh() {
  const bool normal = MainManager::CurrentGameMode() == GameMode::Normal;
  const auto show = [this](host::UIImage* image, bool on) {
    if (image == nullptr) return;
    image->SetSpriteName(on ? ActiveSprite : DeactiveSprite);
    image->SetColor(on ? ActiveColor : DeactiveColor);
  };
  show(NormalImage, normal);
  // Any mode other than Normal lights this half.
  show(TrippleImage, !normal);
}

void MenuGameSelector::OnClickButton() {
  MainManager* manager = MainManager::Instance();
  if (manager == nullptr) return;
  Page::PlayClick();
  manager->CurrentMode =
      manager->CurrentMode == GameMode::Normal ? GameMode::Tripple : GameMode::Normal;
  manager->SetCurrentModeInfo(static_cast<int32_t>(manager->CurrentMode));
  // Comes last because it reads the mode afresh.
  Refresh();
}
