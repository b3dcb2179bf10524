#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/AudioOut.h"

namespace host {

class VoiceMixer;

// The audio output of the desktop: an SDL audio device (stereo, 32-bit float) whose callback
// runs a VoiceMixer over the voices the game's sources start. Open() gives null (and the
// reason) when no device can be opened; the program then keeps the silent headless output.
class SdlAudioOut : public AudioOut {
 public:
  static std::unique_ptr<SdlAudioOut> Open(std::string& error);
  ~SdlAudioOut() override;

  void Start(const AudioVoice& voice) override;
  void Stop(uint64_t voice) override;
  void SetVolume(uint64_t voice, float volume) override;
  void SetParameter(const std::string& name, float decibels) override {}  // gains carry it
  void SetGroupGain(const std::string& group, float gain) override;

  int SampleRate() const;

 private:
  SdlAudioOut() = default;
  static void Callback(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  std::unique_ptr<VoiceMixer> mixer_;
};

}  // namespace host
