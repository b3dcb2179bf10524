#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/AudioOut.h"

namespace host {

// The software mixer behind the desktop audio output, apart from any device so it can be
// tested: it keeps the playing voices and sums them into interleaved stereo frames at the
// device's sample rate. Each voice plays its mono clip resampled (linearly) from the clip's
// rate, at its volume × its mixer group's gain; volume and gain changes glide over a few
// milliseconds so they never click. The sum goes through the master gain and a soft limiter,
// so no sample leaves -1..1. It is the engine's audio output in all but the device: installed
// as one (Audio::SetOutput), it mixes what the game plays whenever Mix is called. Not
// synchronised: the device output (SdlAudioOut) locks around every call.
class VoiceMixer : public AudioOut {
 public:
  static constexpr float MASTER_GAIN = 0.8f;
  static constexpr size_t MAX_VOICES = 48;  // a new voice past this replaces the oldest one-shot

  explicit VoiceMixer(int deviceRate);

  int DeviceRate() const { return deviceRate_; }

  void Start(const AudioVoice& voice) override;
  void Stop(uint64_t voice) override;
  void SetVolume(uint64_t voice, float volume) override;
  void SetParameter(const std::string& name, float decibels) override {}  // the gains carry it
  void SetGroupGain(const std::string& group, float gain) override;
  float GroupGain(const std::string& group) const;  // 1 for a group never given a gain

  // Writes `frames` stereo frames (2 floats each) over `out`. Allocates nothing; voices that
  // reach their clip's end are dropped.
  void Mix(float* out, int frames);

  size_t PlayingCount() const { return voices_.size(); }
  bool IsPlaying(uint64_t voice) const;

 private:
  struct Voice {
    uint64_t id = 0;
    AudioClipPtr clip;
    double position = 0.0;  // in clip samples
    double step = 1.0;      // clip samples per device frame
    float volume = 1.0f;
    float gain = 0.0f;  // what is applied now: glides toward volume × group gain
    bool loop = false;
    bool oneShot = false;
    size_t group = 0;  // index into groups_
  };
  struct Group {
    std::string name;
    float gain = 1.0f;
  };
  size_t GroupIndex(const std::string& name);
  float Target(const Voice& v) const { return v.volume * groups_[v.group].gain; }

  int deviceRate_;
  float glide_;  // fraction of the gap to the target closed per frame
  std::vector<Voice> voices_;
  std::vector<Group> groups_;
};

}  // namespace host
