/*
 * Plays the effect a pointer to member selects on the shared instance, which OnCreate sets and
 * OnDestroy clears.
 */
#include "screens/SfxsManager.h"

#include "host/AudioSource.h"

void SfxsManager::PlayEffect(host::AudioSource* SfxsManager::*effect) {
  if (_instance == nullptr) return;
  if (host::AudioSource* source = _instance->*effect) source->Play();
}

void SfxsManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}
