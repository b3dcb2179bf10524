#pragma once

#include "core/SceneEnum.h"
#include "host/Behaviour.h"

// Base of every scene's controller. At start it checks that the start-up scene has been
// loaded; a scene opened without it records itself and goes through the start-up scene first.
class SceneController : public host::Behaviour {
 public:
  SceneEnum SceneType = SceneEnum::Core;
  // When set the scene lifts the loading curtain itself.
  bool ManualBlackPageHiding = false;

  virtual void HideBlackPage();
  void Start() override { StartStep(); }

 protected:
  virtual void StartStep();
};
