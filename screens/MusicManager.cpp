/*
 * Stores the two mute switches and runs the cross-fade: PlayMusic records start and target volumes
 * and raises isLerp, and Update moves the volumes frame by frame until it lowers isLerp again.
 * Muting acts on the mixer and fading on the source volumes, so neither disturbs the other. The
 * setters only store a switch; RefreshAudioMixer has to be called afterwards for it to be heard.
 */
#include "screens/MusicManager.h"

#include "host/AudioMixer.h"
#include "host/AudioSource.h"
#include "host/Math.h"
#include "host/PrefStore.h"
#include "host/Time.h"

namespace {
bool Stored(const char* key) {
  return host::Prefs::GetInt(key, 0) == 1;
}
void Store(const char* key, bool on) {
  host::Prefs::SetInt(key, on ? 1 : 0);
}
float VolumeOf(const host::AudioSource* source) {
  return source != nullptr ? source->Volume() : 0.0f;
}
// Starts `source` silent unless it already plays: a loop fading in rises from nothing.
void StartSilent(host::AudioSource* source) {
  // A source still playing keeps its volume, so a fade turned round halfway goes on without a
  // jump.
  if (source == nullptr || source->IsPlaying()) return;
  source->SetVolume(0.0f);
  source->Play();
}
}  // namespace

bool MusicManager::MusicIsMuted() {
  return Stored(MUSIC_MUTED_KEY);
}
void MusicManager::SetMusicIsMuted(bool muted) {
  Store(MUSIC_MUTED_KEY, muted);
}
bool MusicManager::SfxIsMuted() {
  return Stored(SFX_MUTED_KEY);
}
void MusicManager::SetSfxIsMuted(bool muted) {
  Store(SFX_MUTED_KEY, muted);
}

void MusicManager::OnDestroy() {
  // A newer instance may have taken the pointer already; it must not be cleared by the older one.
  if (_instance == this) _instance = nullptr;
}

void MusicManager::RefreshAudioMixer() {
  if (BaseAudioMixer == nullptr) return;
  BaseAudioMixer->SetFloat(MUSIC_PARAMETER, MusicIsMuted() ? MUTED_DECIBELS : 0.0f);
  BaseAudioMixer->SetFloat(SFX_PARAMETER, SfxIsMuted() ? MUTED_DECIBELS : 0.0f);
}

void MusicManager::PlayMusic(MusicType type) {
  lerpT = 0.0f;
  lerpD = TransitionDuration;
  if (type == MusicType::Game) {
    StartSilent(GameAudioSource);
    menuTarget = 0.0f;
    gameTarget = GameMaxVolume;
  } else {
    StartSilent(MenuAudioSource);
    gameTarget = 0.0f;
    menuTarget = MenuMaxVolume;
  }
  // Read after StartSilent, which may just have set a volume to 0. A menu loop caught at 0.4 fades
  // on from 0.4.
  menuStart = VolumeOf(MenuAudioSource);
  gameStart = VolumeOf(GameAudioSource);
  isLerp = true;
  CurrentType = type;
}

void MusicManager::Update() {
  if (!isLerp) return;
  lerpT += host::Time::DeltaTime();
  // A fade of no length ends on its first frame.
  lerpF = lerpD > 0.0f ? lerpT / lerpD : 1.0f;
  if (lerpF < 1.0f) {
    SetVolumes(lerpF);
    return;
  }
  if (MenuAudioSource != nullptr) MenuAudioSource->SetVolume(menuTarget);
  if (GameAudioSource != nullptr) GameAudioSource->SetVolume(gameTarget);
  // The faded-out loop is stopped, so the next PlayMusic for it finds it not playing and starts it
  // from silence.
  host::AudioSource* other = CurrentType == MusicType::Game ? MenuAudioSource : GameAudioSource;
  if (other != nullptr) other->Stop();
  isLerp = false;
}

void MusicManager::SetVolumes(float f) {
  if (MenuAudioSource != nullptr) MenuAudioSource->SetVolume(host::Lerp(menuStart, menuTarget, f));
  if (GameAudioSource != nullptr) GameAudioSource->SetVolume(host::Lerp(gameStart, gameTarget, f));
}
