/*
 * Plays a pooled puff with its sound and schedules its own switch-off.
 */
#include "core/HoleParticle.h"

#include "host/ParticleSystem.h"
#include "host/SceneObject.h"
#include "screens/SfxsManager.h"

bool HoleParticle::IsFree() const {
  return !GetObject().ActiveSelf();
}

void HoleParticle::Active(const host::Vec3& pos) {
  GetObject().SetActive(true);
  GetTransform().SetPosition(pos);
  for (host::ParticleSystem* particles : _Particles) particles->Play();
  SfxsManager::PlayEffect(&SfxsManager::Poof);
  // Drops a switch-off left from an earlier start, which would cut this puff short.
  CancelInvokes();
  Invoke(_DeactiveTime, [this] { Deactive(); });
}

void HoleParticle::Active() {
  Active(GetTransform().Position());
}

void HoleParticle::Deactive() {
  CancelInvokes();
  GetObject().SetActive(false);
}
