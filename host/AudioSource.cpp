/*
 * Hands an object's clip and its one-shots to the audio output as numbered voices, and works out
 * from the unscaled clock, not from the output, whether they still sound. Play keeps the clip and
 * loop flag it started with, so IsPlaying and PlaybackTime describe that voice even after SetClip
 * or SetLoop. One-shots carry their own voice ids and end times, and Stop ends both kinds.
 */
#include "host/AudioSource.h"

#include <cmath>

#include "host/Audio.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Math.h"
#include "host/SceneObject.h"
#include "host/Time.h"

namespace host {

AudioSource::AudioSource(AudioSourceDef def)
    : clip_(std::move(def.clip)),
      volume_(Clamp01(def.volume)),
      loop_(def.loop),
      group_(std::move(def.group)) {}

bool AudioSource::CanPlay(const AudioClipPtr& clip, const char* what) const {
  if (!clip) {
    Log::Warning(std::string(what) + " on \"" + GetObject().Name() + "\": no clip");
    return false;
  }
  if (!GetObject().ActiveInHierarchy() || IsDestroying()) {
    Log::Warning(std::string(what) + " on \"" + GetObject().Name() +
                 "\": the object is switched off");
    return false;
  }
  return true;
}

void AudioSource::SetVolume(float volume) {
  volume_ = Clamp01(volume);
  // Reaches the source's own voice only; one-shots keep the volume they started with.
  if (IsPlaying()) Audio::Get().Output().SetVolume(voice_, volume_);
}

void AudioSource::Play() {
  if (!CanPlay(clip_, "AudioSource.Play")) return;
  Audio& audio = Audio::Get();
  if (IsPlaying()) audio.Output().Stop(voice_);
  voice_ = audio.NewVoiceId();
  playing_ = clip_;
  playingLoop_ = loop_;
  startedAt_ = Time::UnscaledTimeExact();
  audio.Output().Start(
      AudioVoice{voice_, clip_, volume_, loop_, false, group_, GetObject().Name()});
}

void AudioSource::Stop() {
  // OnDetach and deactivation land here too; without an engine there is no output to tell.
  if (!Engine::Exists()) return;
  Audio& audio = Audio::Get();
  if (IsPlaying()) audio.Output().Stop(voice_);
  voice_ = 0;
  playing_.reset();
  const double now = Time::UnscaledTimeExact();
  for (const OneShot& shot : oneShots_) {
    if (shot.endsAt > now) audio.Output().Stop(shot.voice);
  }
  oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
  if (voice_ == 0) return false;
  if (playingLoop_) return true;
  // voice_ stays set after a clip runs out, so the clock decides; Play sets playing_ along with
  // voice_.
  return Time::UnscaledTimeExact() < startedAt_ + playing_->Length();
}

float AudioSource::PlaybackTime() const {
  if (!IsPlaying()) return 0.0f;
  const double elapsed = Time::UnscaledTimeExact() - startedAt_;
  const double length = playing_->Length();
  // A looping 2.5 s clip reads 1.0 after 6 s; the length test keeps fmod from dividing by zero.
  return static_cast<float>(playingLoop_ && length > 0.0 ? std::fmod(elapsed, length) : elapsed);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!CanPlay(clip, "AudioSource.PlayOneShot")) return;
  Audio& audio = Audio::Get();
  const double now = Time::UnscaledTimeExact();
  // Finished shots are dropped here, or the list would grow until Stop.
  std::erase_if(oneShots_, [now](const OneShot& s) { return s.endsAt <= now; });
  const uint64_t voice = audio.NewVoiceId();
  oneShots_.push_back({voice, now + clip->Length()});
  // The product is clamped: 0.5 scaled by 3 plays at 1, not 1.5.
  audio.Output().Start(AudioVoice{voice, clip, Clamp01(volume_ * volumeScale), false, true, group_,
                                  GetObject().Name()});
}

float AudioSource::EffectiveGain() const {
  return volume_ * Audio::Get().Mixer().GroupGain(group_);
}

}  // namespace host
