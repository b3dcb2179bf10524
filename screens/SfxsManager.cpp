#include "screens/SfxsManager.h"

#include "host/AudioSource.h"

void SfxsManager::Play(host::AudioSource* source) {
  if (source != nullptr) source->Play();
}

void SfxsManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}
