#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/AudioClip.h"
#include "host/AudioMixer.h"
#include "host/AudioOut.h"

namespace host {

// The engine's sound: the output backend, the mixer and the clips by name. Owned by the
// engine (Engine::GetAudio), over the output it was given.
class Audio {
 public:
  explicit Audio(std::unique_ptr<AudioOut> out);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The running engine's audio.
  static Audio& Get();

  AudioOut& Output() { return *out_; }
  // Replaces the output (tests listen in this way); the new one is told the mixer's present
  // group gains.
  void SetOutput(std::unique_ptr<AudioOut> out);

  AudioMixer& Mixer() { return mixer_; }

  // Clips by name: adding a name again replaces the clip (sources keep the one they hold).
  AudioClipPtr AddClip(AudioClip clip);
  AudioClipPtr FindClip(std::string_view name) const;  // null when absent

  uint64_t NewVoiceId() { return ++lastVoice_; }

 private:
  std::unique_ptr<AudioOut> out_;
  AudioMixer mixer_;
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
  uint64_t lastVoice_ = 0;
};

}  // namespace host
