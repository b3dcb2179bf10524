#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/AudioClip.h"
#include "host/Component.h"

namespace host {

struct AudioSourceDef {
  AudioClipPtr clip;
  float volume = 1.0f;  // 0..1
  bool loop = false;
  std::string group;  // mixer group the source plays through; empty: the master
};

// Plays a clip on its object. One clip plays at a time (Play restarts it); PlayOneShot layers
// further clips on top. A clip plays in real time: it ends when its length has passed in
// unscaled time, or never while looping, whatever the time scale. Stop, switching the object
// off or destroying the source silences its clip and its one-shots.
class AudioSource : public Component {
 public:
  explicit AudioSource(AudioSourceDef def = {});

  const AudioClipPtr& Clip() const { return clip_; }
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1; a playing clip follows at once
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  const std::string& Group() const { return group_; }
  void SetGroup(std::string group) { group_ = std::move(group); }

  // Starts the clip from its beginning (a playing one restarts). Without a clip, or on an
  // object that is switched off, nothing plays and a warning is logged.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Seconds since the clip started (wrapping while looping); 0 when not playing.
  float PlaybackTime() const;

  // Plays `clip` once at volume × volumeScale, without touching the source's own clip.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

  // What the listener hears of the source's clip: volume × its mixer group's gain.
  float EffectiveGain() const;

 protected:
  void OnDetach() override { Stop(); }
  void OnActiveChanged(bool active) override {
    if (!active) Stop();
  }

 private:
  bool CanPlay(const AudioClipPtr& clip, const char* what) const;

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  std::string group_;
  uint64_t voice_ = 0;    // the source's clip; 0 when stopped
  AudioClipPtr playing_;  // the clip voice_ plays (SetClip does not change it)
  bool playingLoop_ = false;
  double startedAt_ = 0.0;  // unscaled seconds
  struct OneShot {
    uint64_t voice;
    double endsAt;  // unscaled seconds
  };
  std::vector<OneShot> oneShots_;  // still sounding, as far as their lengths say
};

}  // namespace host
