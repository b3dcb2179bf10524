#pragma once

#include <functional>

#include "host/Component.h"
#include "host/Routine.h"

namespace host {

class Collider;

// A component with game logic. The engine calls, in this order within a frame:
//
//   OnCreate      once, when the behaviour is added to an active object (or when its object is
//                 first activated); objects made earlier exist, later ones do not yet
//   OnEnable      after OnCreate and whenever the object or the behaviour is switched on
//   Start         once, before the first FixedUpdate/Update, after every object created in
//                 the same frame step has been created
//   FixedUpdate   every fixed step (0.02 s of scaled time), before the physics step
//   OnTriggerStay every physics step, for each collider inside this object's trigger volume
//   Update        every frame
//   (routines and delayed calls resume here)
//   LateUpdate    every frame, after all updates
//   OnDisable     when the object or the behaviour is switched off; routines stop
//   OnDestroy     at the end of the frame in which Destroy was called
//
// OnApplicationPause and OnApplicationQuit come from the platform, between frames.
// An exception thrown by any of these is logged at exception level and the frame goes on.
class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Runs the routine to its first suspension now, then over the frames; it stops when it ends,
  // when StopRoutine names it, or when this behaviour is disabled or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Calls `fn` after `seconds` of scaled game time, unless this behaviour is destroyed first.
  void Invoke(float seconds, std::function<void()> fn);
  void CancelInvokes();

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

 protected:
  void OnActiveChanged(bool active) override;

 private:
  friend class World;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  size_t worldIndex_ = 0;       // place in the world's behaviour list
};

}  // namespace host
