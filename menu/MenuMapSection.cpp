/*
 * Decides from one stored flag and the player's level whether a piece of scenery is still there,
 * due for cleaning or already gone.
 */
#include "menu/MenuMapSection.h"

#include "host/Animator.h"
#include "host/PrefStore.h"
#include "host/SceneObject.h"

bool MenuMapSection::IsCleaned() const {
  return host::Prefs::GetInt(Key(), 0) == 1;
}

void MenuMapSection::SetIsCleaned(int32_t value) {
  host::Prefs::SetInt(Key(), value);
}

bool MenuMapSection::IsGonnaClean(int32_t currentLevel) const {
  return !IsCleaned() && currentLevel >= LevelIndexForClean;
}

bool MenuMapSection::InitMap(int32_t currentLevel) {
  if (IsCleaned() || currentLevel < LevelIndexForClean) return false;
  // Stored before the animation is triggered, so a section left halfway through it is hidden on
  // the next load.
  SetIsCleaned(1);
  if (MyAnimator != nullptr) MyAnimator->SetTrigger("Clean");
  return true;
}

void MenuMapSection::OnCreate() {
  if (_section != nullptr) _section->SetActive(!IsCleaned());
}
