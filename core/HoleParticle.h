#pragma once

#include <vector>

#include "host/Behaviour.h"
#include "host/Math.h"

namespace host {
class ParticleSystem;
}

// A pooled puff of particles shown where a match ends, with the Poof sound; it switches
// itself off after `_DeactiveTime` seconds of game time. Free while its object is inactive.
class HoleParticle : public host::Behaviour {
 public:
  std::vector<host::ParticleSystem*> _Particles;  // scene-wired, on the object or below
  float _DeactiveTime = 1.0f;                     // seconds, game time (scene)

  bool IsFree() const;
  void Active(const host::Vec3& pos);
  void Active();
  void Deactive();
};
