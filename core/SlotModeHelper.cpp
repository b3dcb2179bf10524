/*
 * In mode Tripple, disables the console picture once at start and changes just the y of the
 * power-up buttons, keeping their x.
 */
#include "core/SlotModeHelper.h"

#include "core/MainManager.h"
#include "host/RectTransform.h"
#include "host/UIImage.h"

void SlotModeHelper::Start() {
  if (MainManager::CurrentGameMode() != GameMode::Tripple) return;
  if (_consoleImage != nullptr) _consoleImage->SetEnabled(false);
  if (_powerUpsRect != nullptr) {
    const host::Vec2 at = _powerUpsRect->AnchoredPosition();
    _powerUpsRect->SetAnchoredPosition(host::Vec2(at.x, POWER_UPS_Y));
  }
}
