#pragma once

#include <cstdint>
#include <string>

#include "host/AudioClip.h"

namespace host {

// One sound being played: a source's clip, or a one-shot on top of it.
struct AudioVoice {
  uint64_t id = 0;  // unique for the engine's life
  AudioClipPtr clip;
  float volume = 1.0f;  // 0..1, before the mixer group's gain
  bool loop = false;
  bool oneShot = false;
  std::string group;   // mixer group; empty: straight to the master
  std::string source;  // name of the playing object, for records and logs
};

// Where sound goes: the headless backend records it, the desktop backend mixes it to the audio
// device. Game code never calls this directly; AudioSource and AudioMixer do.
class AudioOut {
 public:
  virtual ~AudioOut() = default;

  virtual void Start(const AudioVoice& voice) = 0;
  // Stops a voice early; a voice that already ended, or an unknown one, is ignored.
  virtual void Stop(uint64_t voice) = 0;
  virtual void SetVolume(uint64_t voice, float volume) = 0;
  // An exposed mixer parameter was set (decibels), as the mixer was asked.
  virtual void SetParameter(const std::string& name, float decibels) = 0;
  // The gain (linear, 0 = silent) every voice of `group` is multiplied by from now on.
  virtual void SetGroupGain(const std::string& group, float gain) = 0;
};

}  // namespace host
