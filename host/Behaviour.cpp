/*
 * Turns changes of the enabled flag and of the object's active state into calls on the world, and
 * registers routines and delayed calls with the scheduler under this behaviour as owner.
 */
#include "host/Behaviour.h"

#include "host/Engine.h"
#include "host/Log.h"
#include "host/SceneObject.h"

namespace host {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; OnActiveChanged reads it on activation.
  if (IsDestroying() || !GetObject().ActiveInHierarchy()) return;
  World& world = Engine::Instance().GetWorld();
  if (enabled) {
    world.Enable(*this);
  } else {
    world.Disable(*this);
  }
}

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && !IsDestroying() && GetObject().ActiveInHierarchy();
}

void Behaviour::OnActiveChanged(bool active) {
  World& world = Engine::Instance().GetWorld();
  if (active) {
    if (!created_) world.Awaken(*this);
    if (enabled_) world.Enable(*this);
  } else if (enabledCalled_) {
    // Tests enabledCalled_ rather than enabled_, so a behaviour whose OnEnable never ran gets no
    // OnDisable.
    world.Disable(*this);
  }
}

RoutineId Behaviour::StartRoutine(Routine routine) {
  if (!IsActiveAndEnabled()) {
    Log::Warning("A routine cannot start on \"" + GetObject().Name() +
                 "\": the behaviour is disabled or its object inactive.");
    return {};
  }
  return Engine::Instance().GetScheduler().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) { Engine::Instance().GetScheduler().Stop(id); }

void Behaviour::StopAllRoutines() { Engine::Instance().GetScheduler().StopAll(this); }

void Behaviour::Invoke(float seconds, std::function<void()> fn) {
  // The deadline is absolute: 2 seconds asked at 10 is due at 12.
  Engine::Instance().GetScheduler().Invoke(this, Time::TimeExact() + seconds, std::move(fn));
}

void Behaviour::CancelInvokes() { Engine::Instance().GetScheduler().CancelInvokes(this); }

}  // namespace host
