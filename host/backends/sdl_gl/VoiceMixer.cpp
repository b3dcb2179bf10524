/*
 * Mixes mono clips into stereo by resampling each voice, applying its gliding gain and adding it
 * to both channels, then limiting the finished sum. Start, Stop and the gain setters only edit the
 * voice and group lists; Mix alone moves positions and applied gains, so changes are heard from
 * its next call. Voices refer to their group by index, which stays valid because groups are only
 * ever appended.
 */
#include "host/backends/sdl_gl/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// Gains glide to their targets with this time constant (seconds): short enough to feel
// immediate, long enough not to click.
constexpr float GLIDE_SECONDS = 0.005f;

// Identity up to the knee, then a smooth approach to ±1 (never reached).
float SoftLimit(float x) {
  // The curve leaves the knee with slope 1, so there is no corner to hear. An input of 1.0 gives
  // 0.9 + 0.1 × tanh(1), about 0.976.
  constexpr float KNEE = 0.9f;
  const float a = std::abs(x);
  if (a <= KNEE) return x;
  const float over = (a - KNEE) / (1.0f - KNEE);
  return std::copysign(KNEE + (1.0f - KNEE) * std::tanh(over), x);
}

}  // namespace

// At 48000 Hz the glide is 1 - exp(-1/240), about 0.0042 of the gap per frame, so some 63% is
// closed after 240 frames (5 ms).
VoiceMixer::VoiceMixer(int deviceRate)
    : deviceRate_(deviceRate > 0 ? deviceRate : 48000),
      glide_(1.0f - std::exp(-1.0f / (GLIDE_SECONDS * static_cast<float>(deviceRate_)))) {
  voices_.reserve(MAX_VOICES);
  groups_.push_back(Group{"", 1.0f});  // the master: voices with no group
}

// Adds an unknown group at gain 1, so a voice may use a group before its gain is set, or the other
// way round.
size_t VoiceMixer::GroupIndex(const std::string& name) {
  for (size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].name == name) return i;
  }
  groups_.push_back(Group{name, 1.0f});
  return groups_.size() - 1;
}

void VoiceMixer::Start(const AudioVoice& voice) {
  // A clip without samples (a stand-in) has nothing to hear.
  if (!voice.clip || voice.clip->Pcm().empty() || voice.clip->sampleRate <= 0) return;
  if (voices_.size() >= MAX_VOICES) {
    // Voices stay in the order they started, so the first one-shot found is the oldest; with none,
    // the oldest voice of any kind goes.
    auto oldest =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; });
    if (oldest == voices_.end()) oldest = voices_.begin();
    voices_.erase(oldest);
  }
  Voice v;
  v.id = voice.id;
  v.clip = voice.clip;
  // A 22050 Hz clip on a 44100 Hz device advances 0.5 samples per frame.
  v.step = static_cast<double>(voice.clip->sampleRate) / deviceRate_;
  v.volume = std::clamp(voice.volume, 0.0f, 1.0f);
  v.loop = voice.loop;
  v.oneShot = voice.oneShot;
  v.group = GroupIndex(voice.group);
  // Needs volume and group already set, as Target reads both.
  v.gain = Target(v);  // starts at its level: the clip's own attack shapes the onset
  voices_.push_back(std::move(v));
}

void VoiceMixer::Stop(uint64_t voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void VoiceMixer::SetVolume(uint64_t voice, float volume) {
  for (Voice& v : voices_) {
    if (v.id == voice) v.volume = std::clamp(volume, 0.0f, 1.0f);
  }
}

void VoiceMixer::SetGroupGain(const std::string& group, float gain) {
  groups_[GroupIndex(group)].gain = std::max(0.0f, gain);
}

float VoiceMixer::GroupGain(const std::string& group) const {
  for (const Group& g : groups_) {
    if (g.name == group) return g.gain;
  }
  return 1.0f;
}

// A voice that reaches its end on the last frame of a Mix still counts until the next Mix drops
// it.
bool VoiceMixer::IsPlaying(uint64_t voice) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [voice](const Voice& v) { return v.id == voice; });
}

void VoiceMixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  for (size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    const std::vector<float>& s = v.clip->Pcm();
    const double length = static_cast<double>(s.size());
    const float target = Target(v);
    bool ended = false;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= length) {
        if (!v.loop) {
          ended = true;
          break;
        }
        // Keeps the overshoot so the loop stays in time: position 100.5 in a 100-sample clip
        // becomes 0.5.
        v.position = std::fmod(v.position, length);
      }
      const size_t i0 = static_cast<size_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(i0));
      size_t i1 = i0 + 1;
      if (i1 >= s.size()) i1 = v.loop ? 0 : i0;  // a loop runs on into its start
      // At position 2.25, with samples 0.4 and 0.8 around it, this gives 0.5.
      const float sample = s[i0] + (s[i1] - s[i0]) * frac;
      v.gain += (target - v.gain) * glide_;
      const float value = sample * v.gain;
      out[2 * f] += value;
      out[2 * f + 1] += value;
      v.position += v.step;
    }
    if (ended) {
      // The next voice moves into this slot, so the index stays put.
      voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // Applied to the sum, not per voice: a lone sample of 1.0 becomes 0.8, under the knee and
  // unchanged.
  for (int k = 0; k < frames * 2; ++k) out[k] = SoftLimit(out[k] * MASTER_GAIN);
}

}  // namespace host
