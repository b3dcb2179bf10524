/*
 * Derives the effect's state from the game clock and stored times, with no per-frame update. Play
 * records the start, Stop fixes when the last particle dies, and the queries compare these with
 * the current time.
 */
#include "host/ParticleSystem.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/Time.h"

namespace host {

void ParticleSystem::Play() {
  playing_ = true;
  played_ = true;
  startedAt_ = Time::TimeExact();
  aliveUntil_ = startedAt_;
}

void ParticleSystem::Stop(bool clear) {
  if (!Engine::Exists()) return;
  const double now = Time::TimeExact();
  if (playing_) {
    // Particles emitted until now (or until emission ended) live out their lifetime.
    const double lastEmission = def_.loop ? now : std::min(now, startedAt_ + def_.duration);
    // With duration 1 and lifetime 1, a one-shot stopped 1.5 s after Play last emitted at 1, so
    // its particles end at 2.
    aliveUntil_ = lastEmission + def_.lifetime;
  }
  if (clear) aliveUntil_ = now;
  playing_ = false;
}

bool ParticleSystem::IsPlaying() const {
  if (!playing_) return false;
  return def_.loop || Time::TimeExact() < startedAt_ + def_.duration + def_.lifetime;
}

bool ParticleSystem::IsEmitting() const {
  if (!playing_) return false;
  return def_.loop || Time::TimeExact() < startedAt_ + def_.duration;
}

bool ParticleSystem::IsAlive() const {
  return IsPlaying() || Time::TimeExact() < aliveUntil_;
}

float ParticleSystem::PlayTime() const {
  if (!played_) return 0.0f;
  return static_cast<float>(Time::TimeExact() - startedAt_);
}

}  // namespace host
