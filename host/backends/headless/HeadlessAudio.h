#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/AudioOut.h"

namespace host {

// One clip started, as the headless output saw it.
struct AudioPlayRecord {
  uint64_t voice = 0;
  std::string clip;    // the clip's name
  std::string source;  // the playing object's name
  std::string group;
  float startVolume = 1.0f;  // 0..1, before the group's gain
  float volume = 1.0f;       // the latest volume (fades change it while the voice plays)
  bool loop = false;
  bool oneShot = false;
  double startedAt = 0.0;  // unscaled seconds
  int64_t frame = 0;       // Time::FrameCount when it started
  bool stopped = false;    // stopped before its clip ended
};

struct AudioParameterRecord {
  std::string name;
  float decibels = 0.0f;
  double at = 0.0;  // unscaled seconds
};

// The audio output without a device: it records every play and every mixer parameter change,
// so tests and tools can see which sounds the game made. Nothing is heard.
class HeadlessAudio : public AudioOut {
 public:
  void Start(const AudioVoice& voice) override;
  void Stop(uint64_t voice) override;
  void SetVolume(uint64_t voice, float volume) override;
  void SetParameter(const std::string& name, float decibels) override;
  void SetGroupGain(const std::string& group, float gain) override;

  const std::vector<AudioPlayRecord>& Plays() const { return plays_; }
  const std::vector<AudioParameterRecord>& ParameterChanges() const { return parameters_; }
  // How many times a clip of this name was started.
  size_t PlayCount(std::string_view clip) const;
  // The last gain a group was given; 1 for a group never mentioned.
  float GroupGain(std::string_view group) const;
  void Clear();

 private:
  std::vector<AudioPlayRecord> plays_;
  std::vector<AudioParameterRecord> parameters_;
  std::vector<std::pair<std::string, float>> groupGains_;
};

}  // namespace host
