/*
 * Keeps what the game asks of its sound output as in-memory lists that the query methods read
 * back. Start appends a play, and Stop and SetVolume later edit that same record, searching from
 * the newest so a reused voice id reaches its latest play.
 */
#include "host/backends/headless/HeadlessAudio.h"

#include "host/Engine.h"
#include "host/Time.h"

namespace host {
namespace {
double Now() {
  // Without an engine there is no clock to read, so the time is 0.
  return Engine::Exists() ? Time::UnscaledTimeExact() : 0.0;
}
}  // namespace

void HeadlessAudio::Start(const AudioVoice& voice) {
  AudioPlayRecord record;
  record.voice = voice.id;
  // A voice with no clip is still recorded, under an empty name.
  record.clip = voice.clip ? voice.clip->name : std::string();
  record.source = voice.source;
  record.group = voice.group;
  record.startVolume = voice.volume;
  record.volume = voice.volume;
  record.loop = voice.loop;
  record.oneShot = voice.oneShot;
  record.startedAt = Now();
  record.frame = Engine::Exists() ? Time::FrameCount() : 0;
  plays_.push_back(std::move(record));
}

void HeadlessAudio::Stop(uint64_t voice) {
  for (auto it = plays_.rbegin(); it != plays_.rend(); ++it) {
    if (it->voice == voice) {
      // The record stays in the list, so PlayCount still counts it; an unknown id changes nothing.
      it->stopped = true;
      return;
    }
  }
}

void HeadlessAudio::SetVolume(uint64_t voice, float volume) {
  for (auto it = plays_.rbegin(); it != plays_.rend(); ++it) {
    if (it->voice == voice) {
      it->volume = volume;
      return;
    }
  }
}

void HeadlessAudio::SetParameter(const std::string& name, float decibels) {
  parameters_.push_back({name, decibels, Now()});
}

void HeadlessAudio::SetGroupGain(const std::string& group, float gain) {
  for (auto& [name, value] : groupGains_) {
    if (name == group) {
      value = gain;
      return;
    }
  }
  groupGains_.emplace_back(group, gain);
}

size_t HeadlessAudio::PlayCount(std::string_view clip) const {
  size_t n = 0;
  for (const AudioPlayRecord& p : plays_) n += p.clip == clip ? 1 : 0;
  return n;
}

float HeadlessAudio::GroupGain(std::string_view group) const {
  for (const auto& [name, value] : groupGains_) {
    if (name == group) return value;
  }
  return 1.0f;
}

// Group gains survive this, so GroupGain still answers with values set earlier.
void HeadlessAudio::Clear() {
  plays_.clear();
  parameters_.clear();
}

}  // namespace host
