#pragma once

#include "host/AudioMixer.h"
#include "host/Behaviour.h"

namespace host {
class AudioSource;
}  // namespace host

enum class MusicType { Menu = 0, Game = 1 };

// The game's music: a menu loop and a game loop, cross-faded when the scene asks for the other
// one, and the player's two mute switches (music, effects), stored in the preferences and
// applied to the mixer's groups. Lives in the start-up scene for the whole run. A muted group
// keeps its sources playing, silently, so unmuting finds them where they are.
class MusicManager : public host::Behaviour {
 public:
  static MusicManager* Instance() { return _instance; }

  host::AudioMixer* BaseAudioMixer = nullptr;    // exposes MUSIC_PARAMETER and SFX_PARAMETER
  MusicType CurrentType = MusicType::Menu;       // the loop fading in or playing
  host::AudioSource* MenuAudioSource = nullptr;  // looping, in the music group
  host::AudioSource* GameAudioSource = nullptr;
  float TransitionDuration = 1.0f;  // seconds of game time a cross-fade takes
  float MenuMaxVolume = 1.0f;       // source volumes, 0..1
  float GameMaxVolume = 1.0f;

  // The cross-fade: volumes from start to target over lerpD seconds; lerpF the fraction done.
  float menuStart = 0.0f;
  float menuTarget = 0.0f;
  float gameStart = 0.0f;
  float gameTarget = 0.0f;
  float lerpT = 0.0f;
  float lerpD = 0.0f;
  float lerpF = 0.0f;
  bool isLerp = false;

  // The stored switches: muted when the stored value is 1 (absent: not muted).
  static bool MusicIsMuted();
  static void SetMusicIsMuted(bool muted);
  static bool SfxIsMuted();
  static void SetSfxIsMuted(bool muted);

  // Starts a cross-fade to `type` from the sources' present volumes; the loop faded in starts
  // from silence unless it is already playing, and the other one stops when the fade ends.
  void PlayMusic(MusicType type);
  // Sets each group's parameter to MUTED_DECIBELS when its switch is on, else to 0 dB.
  void RefreshAudioMixer();

  void OnCreate() override { _instance = this; }
  void Start() override { RefreshAudioMixer(); }
  void Update() override;
  void OnDestroy() override;

  static constexpr const char* MUSIC_MUTED_KEY = "MusicIsMuted";
  static constexpr const char* SFX_MUTED_KEY = "SfxIsMuted";
  static constexpr const char* MUSIC_GROUP = "Music";  // the mixer groups sources play through
  static constexpr const char* SFX_GROUP = "Sfx";
  static constexpr const char* MUSIC_PARAMETER = "MusicV";
  static constexpr const char* SFX_PARAMETER = "SfxV";
  static constexpr float MUTED_DECIBELS = host::SILENT_DECIBELS;  // -80 dB

 private:
  void SetVolumes(float f);

  static inline MusicManager* _instance = nullptr;
};
