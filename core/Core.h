#pragma once

#include "core/SceneController.h"

class BlackPage;

// The one object of the start-up scene that lives for the whole run; it owns the loading
// curtain. Whether the start-up scene has been loaded is whether Core::Instance() exists.
class Core : public SceneController {
 public:
  Core() { SceneType = SceneEnum::Core; }
  static Core* Instance() { return _instance; }

  BlackPage* BlackPageRefrence = nullptr;  // the loading curtain; none: loads start at once
  SceneEnum FirstScene = SceneEnum::Menu;  // where a returning player is sent

  void OnCreate() override;
  void OnDestroy() override;

 private:
  static inline Core* _instance = nullptr;
};
