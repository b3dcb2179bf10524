#pragma once

#include <cstdint>
#include <string>

#include "host/Behaviour.h"

namespace host {
class Animator;
class SceneObject;
}  // namespace host

// A piece of map scenery that is cleaned away once the player reaches a level, and stays away:
// the cleaned flag is stored under the section's name + "IsCleaned".
class MenuMapSection : public host::Behaviour {
 public:
  std::string Name;  // unique per section
  int32_t LevelIndexForClean = 0;
  host::SceneObject* _section = nullptr;  // the scenery itself
  host::Animator* MyAnimator = nullptr;   // trigger "Clean"

  bool IsCleaned() const;
  void SetIsCleaned(int32_t value);
  // Not cleaned yet and due at `currentLevel`.
  bool IsGonnaClean(int32_t currentLevel) const;
  // Cleans the section when it is due: stores it, plays the clean animation and answers true.
  bool InitMap(int32_t currentLevel);

  // A cleaned section is hidden from the start.
  void OnCreate() override;

 private:
  std::string Key() const { return Name + "IsCleaned"; }
};
