#pragma once

#include "host/Color.h"
#include "host/Component.h"
#include "host/Math.h"

namespace host {

struct ParticleSystemDef {
  float duration = 1.0f;  // seconds of emission per play (game time)
  float lifetime = 1.0f;  // seconds each particle lives
  bool loop = false;      // emit again and again until stopped
  int burst = 10;         // particles emitted at once when played
  float rate = 0.0f;      // further particles per second while emitting
  float speed = 2.0f;     // world units per second, at emission, outward
  float size = 0.2f;      // world units across
  Color color = Color::White();
  float gravity = 0.0f;  // fraction of world gravity pulling the particles
};

// A particle effect on its object (the puff of a match, the tornado's dust). It runs in game
// time, so time scale 0 freezes it: after Play it emits for `duration`, and its last particles
// fade `lifetime` later; until then it is playing. The desktop renderer draws particles from
// these settings and the time since Play; headless, the timing is all there is.
class ParticleSystem : public Component {
 public:
  explicit ParticleSystem(ParticleSystemDef def = {}) : def_(def) {}

  const ParticleSystemDef& Settings() const { return def_; }
  void SetSettings(const ParticleSystemDef& def) { def_ = def; }

  // Starts over from the first emission.
  void Play();
  // Stops emitting; live particles play out their lifetime unless `clear` removes them.
  void Stop(bool clear = false);

  // From Play until the last particle's lifetime has passed, and not stopped.
  bool IsPlaying() const;
  // From Play until `duration` has passed (forever while looping), and not stopped.
  bool IsEmitting() const;
  // Particles are still shown (playing, or stopped with particles living out their lifetime).
  bool IsAlive() const;
  // Game seconds since Play; 0 when never played.
  float PlayTime() const;

 protected:
  // Switching the object off stops the effect and removes its particles.
  void OnActiveChanged(bool active) override {
    if (!active) Stop(true);
  }

 private:
  ParticleSystemDef def_;
  bool playing_ = false;
  bool played_ = false;
  double startedAt_ = 0.0;   // game seconds
  double aliveUntil_ = 0.0;  // game seconds; last particle gone (after Stop)
};

}  // namespace host
