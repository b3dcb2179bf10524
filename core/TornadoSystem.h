#pragma once

#include <functional>
#include <vector>

#include "host/Behaviour.h"
#include "host/Math.h"

namespace host {
class Animator;
class AudioSource;
class ParticleSystem;
class SceneObject;
}  // namespace host

// The tornado power-up as it runs: a whirlwind object (funnel, dust, its sound and the force
// field that stirs the pile) hidden while idle. Play shows it; its animation spins it up and
// down again, the whirlwind travels over the play area along its path meanwhile, and the
// animation's end event (OnEndAnimation) hides it and calls the caller back.
class TornadoSystem : public host::Behaviour {
 public:
  host::SceneObject* TornadoObj = nullptr;  // shown while it runs
  host::Animator* _animator = nullptr;      // on TornadoObj; its clip ends with OnEndAnimation
  std::vector<host::ParticleSystem*> _particles;
  host::AudioSource* Sfx = nullptr;
  // The way it travels: points as fractions of the play area from its centre (x across, z along
  // the board, each -0.5 to 0.5), passed through by a smooth curve over the animation's length.
  std::vector<host::Vec2> Path;
  float Height = 0.0f;  // of the whirlwind's foot above the board, world units

  bool IsActive() const { return isActive; }
  bool CanPlayTornado() const { return !isActive; }
  // Runs it; a running tornado calls `onEnd` at once and goes on as it was.
  void Play(std::function<void()> onEnd);
  void OnEndAnimation();
  // Level start: sound stopped and the whirlwind hidden.
  void Deactive();

  // The point of the path at `flow` (0 start .. 1 end) over the play area, in world space.
  host::Vec3 PathPoint(float flow) const;

  void OnCreate() override;
  void Update() override;

 private:
  void Follow();

  bool isActive = false;
  std::function<void()> play_OnEnd;
};
