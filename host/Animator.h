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
// rotation, alpha) the renderer reads.
//
// Timing. A state's clock starts at the game time at which it was entered, and its clip time is
// the game time since then × the state's speed (time scale 0 freezes it). Entering happens when
// the animator (or its object) is switched on (the entry state, every parameter at its default),
// at once when SetBool/SetTrigger makes a transition without exit time hold, and in Update for
// transitions with an exit time (dated at the moment the exit time was reached). Each frame's
// Update fires every event whose time the clip passed since the last frame (events at 0 as
// the state is first advanced; looping states on every loop), then takes the transitions
// that are due. So an event at 0.5 s fires once, in the first frame whose game time is 0.5 s or
// more past the state's start, the same frame a delayed call of 0.5 s made then would run (and
// before it: updates come first). Transitions switch at once (no blending); "any"-state ones
// are tried first, then the state's own, in file order; a transition's triggers are consumed
// when it is taken. A steady frame allocates nothing.
class Animator : public Behaviour {
 public:
  explicit Animator(AnimatorControllerPtr controller, AnimatorDef def = {});
  // The named controller of data/animations.json; an unknown name throws host::DataError.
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
  // Clip seconds played since the current state was entered, as of the last Update (not
  // wrapped for loops).
  float StateTime() const { return static_cast<float>(time_); }
  // StateTime / clip length: 1 at the end of the first play.
  float NormalizedTime() const { return static_cast<float>(time_ / State().length); }
  // A state that does not loop has played to its end.
  bool StateFinished() const { return !State().loop && time_ >= State().length - TIME_EPSILON; }
  // The pose at the current clip time (loops wrap, others hold their last key).
  AnimatorPose CurrentPose() const;

  // Jumps to a state at clip time 0 (parameters unchanged); an unknown name logs a warning.
  void Play(const std::string& state);
  // Back to the entry state with every parameter at its default.
  void Rebind();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Frame times add up in floating point; a moment within this many seconds counts as reached.
  static constexpr double TIME_EPSILON = 1e-9;

  const AnimatorState& State() const { return controller_->states[static_cast<size_t>(state_)]; }
  int Parameter(const std::string& name, ParameterKind kind) const;
  double Clock() const;  // seconds of the animator's time (game or unscaled)
  void Enter(int state, double at);
  void FireEvents(double from, double to, bool includeFrom);
  void Fire(const AnimationEvent& event);
  // Takes the first transition that holds; with `withExitTime` false only those without one.
  bool TryTransition(bool withExitTime);

  AnimatorControllerPtr controller_;
  AnimatorDef def_;
  std::vector<bool> values_;  // per parameter: bool value, or trigger set
  std::vector<std::pair<std::string, std::function<void()>>> handlers_;
  int state_ = 0;
  double enteredAt_ = 0.0;   // Clock() when the state was entered
  double time_ = 0.0;        // clip seconds since the state was entered, as of the last Update
  bool fromStart_ = true;    // the next advance includes events at time 0
  uint64_t generation_ = 0;  // bumped on every state change, reset and disable
};

}  // namespace host
