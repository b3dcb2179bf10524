#pragma once

#include "host/Behaviour.h"

namespace host {
class AudioSource;
}

// The shared sound effects of the game, one source each, played by the play session, the
// pointer input, the hole and the pages. Lives in the start-up scene for the whole run.
class SfxsManager : public host::Behaviour {
 public:
  static SfxsManager* Instance() { return _instance; }

  host::AudioSource* GrabItem = nullptr;
  host::AudioSource* DropItem = nullptr;
  host::AudioSource* TapItem = nullptr;
  host::AudioSource* DropInHole = nullptr;
  host::AudioSource* Matched = nullptr;
  host::AudioSource* Poof = nullptr;
  host::AudioSource* WrongMatch = nullptr;
  host::AudioSource* ClickButton = nullptr;
  host::AudioSource* Win = nullptr;

  // Plays one of the effects, as in PlayEffect(&SfxsManager::Win); nothing when the effects
  // are not there (a part built without the start-up scene) or the effect has no source.
  static void PlayEffect(host::AudioSource* SfxsManager::*effect);

  void OnCreate() override { _instance = this; }
  void OnDestroy() override;

 private:
  static inline SfxsManager* _instance = nullptr;
};
