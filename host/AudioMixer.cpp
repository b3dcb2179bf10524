/*
 * Converts between decibels and linear gain, and keeps the parameter levels that drive group
 * gains. A group refers to its parameter by index, and changes are passed to the output when one
 * is attached. Levels are stored either way, so SendGains can bring a later output up to date.
 */
#include "host/AudioMixer.h"

#include <cmath>

#include "host/AudioOut.h"

namespace host {

float DecibelsToGain(float decibels) {
  if (decibels <= SILENT_DECIBELS) return 0.0f;
  // For example, -20 dB gives 0.1 and 0 dB gives 1.
  return std::pow(10.0f, decibels / 20.0f);
}

float GainToDecibels(float gain) {
  if (gain <= 1e-4f) return SILENT_DECIBELS;  // 1e-4 is -80 dB
  return 20.0f * std::log10(gain);
}

AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) {
  for (Parameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
  return const_cast<AudioMixer*>(this)->FindParameter(name);
}

void AudioMixer::ExposeParameter(const std::string& parameter, float decibels) {
  // Exposing is setup, not a change the game made: only an existing parameter reports one.
  if (FindParameter(parameter) != nullptr) {
    SetFloat(parameter, decibels);
    return;
  }
  parameters_.push_back({parameter, decibels});
}

void AudioMixer::AddGroup(const std::string& group, const std::string& parameter) {
  if (FindParameter(parameter) == nullptr) ExposeParameter(parameter);
  // Looked up again because exposing may have just added it. An index is kept, not a pointer,
  // since growing the vector can move its elements.
  const size_t index = static_cast<size_t>(FindParameter(parameter) - parameters_.data());
  bool known = false;
  for (Group& g : groups_) {
    if (g.name == group) {
      // Adding a known group again reroutes it instead of creating a duplicate.
      g.parameter = index;
      known = true;
    }
  }
  if (!known) groups_.push_back({group, index});
  if (out_ != nullptr) out_->SetGroupGain(group, DecibelsToGain(parameters_[index].decibels));
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  Parameter* p = FindParameter(parameter);
  if (p == nullptr) return false;
  p->decibels = decibels;
  if (out_ == nullptr) return true;
  out_->SetParameter(p->name, decibels);
  const size_t index = static_cast<size_t>(p - parameters_.data());
  // Several groups may share one parameter, so the search does not stop at the first match.
  for (const Group& g : groups_) {
    if (g.parameter == index) out_->SetGroupGain(g.name, DecibelsToGain(decibels));
  }
  return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
  const Parameter* p = FindParameter(parameter);
  if (p == nullptr) return std::nullopt;
  return p->decibels;
}

float AudioMixer::GroupGain(std::string_view group) const {
  for (const Group& g : groups_) {
    if (g.name == group) return DecibelsToGain(parameters_[g.parameter].decibels);
  }
  return 1.0f;
}

void AudioMixer::SendGains(AudioOut& out) const {
  for (const Group& g : groups_) {
    out.SetGroupGain(g.name, DecibelsToGain(parameters_[g.parameter].decibels));
  }
}

}  // namespace host
