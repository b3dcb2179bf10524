#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/AnimatorController.h"
#include "host/Behaviour.h"

namespace host {

struct AnimatorDef {
  // Advance in unscaled time, for animations that play while the game is paused (time scale 0);
  // by default they follow game time and freeze with it.
  bool unscaledTime = false;
};

// Plays an AnimatorController on its object: one current state, bool and trigger parameters,
// events that call operations the owning component bound by name, and the pose (scale, offset,
// rotation, alpha) the renderer reads. It advances once a frame in its Update:
//   1. the state's clip time moves on by the frame time × the state's speed, and every event
//      whose time lies in (previous time, new time] fires (events at 0 fire on the first
//      advance after the state was entered; looping states fire theirs on every loop);
//   2. then at most one transition is taken: "any"-state ones first, then the state's own, in
//      file order; a transition's triggers are consumed when it is taken.
// So an event at 0.5 s fires once, in the frame in which 0.5 s of game time have passed since the
// frame the state was entered, and a state entered in frame N has played t seconds when the
// game clock reads T(N) + t. Switching the animator (or its object) on restarts the entry state
// with every parameter at its default. Transitions switch at once (no blending). A steady frame
// allocates nothing.
class Animator : public Behaviour {
 public:
  explicit Animator(AnimatorControllerPtr controller, AnimatorDef def = {});
  // The named controller of data/animations.json; an unknown name throws host::ArgumentError.
  explicit Animator(const std::string& controllerName, AnimatorDef def = {});

  // Parameters. An unknown name, or the wrong kind, logs a warning and changes nothing (the
  // data and the code disagree; the game goes on).
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;

  // Binds the operation an event of the controller calls by `call`; binding a name again
  // replaces the handler. An event with no bound handler logs a warning. A handler may change
  // parameters, or switch the object off (the rest of that frame's advance is then dropped).
  void BindEvent(const std::string& call, std::function<void()> handler);

  const AnimatorController& Controller() const { return *controller_; }
  const std::string& CurrentStateName() const { return State().name; }
  bool IsInState(const std::string& state) const { return State().name == state; }
  // Clip seconds played since the current state was entered (not wrapped for loops).
  float StateTime() const { return static_cast<float>(time_); }
  // StateTime / clip length: 1 at the end of the first play.
  float NormalizedTime() const { return static_cast<float>(time_ / State().length); }
  // A state that does not loop has played to its end.
  bool StateFinished() const { return !State().loop && time_ >= State().length; }
  // The pose at the current clip time (loops wrap, others hold their last key).
  AnimatorPose CurrentPose() const;

  // Jumps to a state at clip time 0 (parameters unchanged); an unknown name logs a warning.
  void Play(const std::string& state);
  // Back to the entry state with every parameter at its default.
  void Rebind();
  // Advances by `seconds` of the animator's time, as its Update does each frame.
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  const AnimatorState& State() const { return controller_->states[static_cast<size_t>(state_)]; }
  int Parameter(const std::string& name, ParameterKind kind) const;
  void Enter(int state);
  void FireEvents(double from, double to, bool includeFrom);
  void Fire(const AnimationEvent& event);
  bool TryTransition();

  AnimatorControllerPtr controller_;
  AnimatorDef def_;
  std::vector<bool> values_;  // per parameter: bool value, or trigger set
  std::vector<std::pair<std::string, std::function<void()>>> handlers_;
  int state_ = 0;
  double time_ = 0.0;        // clip seconds since the state was entered
  bool fromStart_ = true;    // the next advance includes events at time 0
  uint64_t generation_ = 0;  // bumped on every state change, reset and disable
};

}  // namespace host
