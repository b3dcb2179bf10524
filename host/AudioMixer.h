#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class AudioOut;

// Volume levels below this many decibels are silence.
inline constexpr float SILENT_DECIBELS = -80.0f;

// Linear gain of a level in decibels: 10^(dB / 20); SILENT_DECIBELS and below give 0.
float DecibelsToGain(float decibels);
// The inverse; a gain of 0 (or below the silent level) gives SILENT_DECIBELS.
float GainToDecibels(float gain);

// The audio mixer: named groups that sources are routed to (by group name), each driven by an
// exposed volume parameter in decibels. The game sets the parameters (mute switches set
// -80 dB); every voice of a group then plays at its source volume × the group's gain, so a
// muted source keeps playing, silently. Groups and parameters are set up by the game at start.
class AudioMixer {
 public:
  // Routes `group` to the exposed parameter `parameter`, exposing it at 0 dB when new.
  void AddGroup(const std::string& group, const std::string& parameter);
  // Exposes a parameter (no change is reported); an exposed one is set as by SetFloat.
  void ExposeParameter(const std::string& parameter, float decibels = 0.0f);

  // Sets an exposed parameter; false (and nothing changes) when no such parameter is exposed.
  bool SetFloat(std::string_view parameter, float decibels);
  std::optional<float> GetFloat(std::string_view parameter) const;

  // The linear gain of a group's parameter; 1 for the master (empty name) or an unknown group.
  float GroupGain(std::string_view group) const;

 private:
  friend class Audio;
  struct Parameter {
    std::string name;
    float decibels = 0.0f;
  };
  struct Group {
    std::string name;
    size_t parameter = 0;
  };
  Parameter* FindParameter(std::string_view name);
  const Parameter* FindParameter(std::string_view name) const;
  // Tells `out` the gain of every group (a new output starts from the mixer's present state).
  void SendGains(AudioOut& out) const;

  AudioOut* out_ = nullptr;  // set by the owning Audio
  std::vector<Parameter> parameters_;
  std::vector<Group> groups_;
};

}  // namespace host
