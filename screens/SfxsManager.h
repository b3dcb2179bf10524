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

  // Plays a source when it exists; the shorthand every caller uses.
  static void Play(host::AudioSource* source);

  void OnCreate() override { _instance = this; }
  void OnDestroy() override;

 private:
  static inline SfxsManager* _instance = nullptr;
};
