/*
 * Plays a controller's states against a clock and fires their events. Enter starts a state by
 * noting the clock time it began; Update derives the clip time from that, fires the events passed
 * since the last frame, then looks for a transition and repeats for the state it enters. Setting a
 * parameter looks for a transition at once, without waiting for Update. Event handlers may call
 * back into the animator in the middle of an update, so generation_ counts state entries and
 * disables, and the loops stop when it moves.
 */
#include "host/Animator.h"

#include <cmath>

#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Guard.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/Time.h"

namespace host {
namespace {
// A frame longer than this many loops of a looping clip fires each event at most this often.
constexpr int MAX_LOOPS_PER_ADVANCE = 64;
// States passed through by exit times in one frame, at most (a ring of zero-length waits
// cannot hang the frame).
constexpr int MAX_HOPS_PER_UPDATE = 8;

const char* KindName(ParameterKind kind) {
  return kind == ParameterKind::Bool ? "bool" : "trigger";
}
}  // namespace

Animator::Animator(AnimatorControllerPtr controller, AnimatorDef def)
    : controller_(std::move(controller)), def_(def) {
  // Rebind reads the controller, so an empty pointer has to be refused before it.
  if (!controller_) throw ArgumentError("Animator needs a controller");
  Rebind();
}

Animator::Animator(const std::string& controllerName, AnimatorDef def)
    : Animator(AnimatorControllers::Get(controllerName), def) {}

int Animator::Parameter(const std::string& name, ParameterKind kind) const {
  const int index = controller_->FindParameter(name);
  // A parameter of the other kind counts as missing: the setters then do nothing and the getters
  // answer false.
  if (index >= 0 && controller_->parameters[static_cast<size_t>(index)].kind == kind) return index;
  Log::Warning("Animator \"" + controller_->name + "\" has no " + KindName(kind) + " parameter \"" +
               name + "\"");
  return -1;
}

void Animator::SetBool(const std::string& name, bool value) {
  const int i = Parameter(name, ParameterKind::Bool);
  if (i < 0) return;
  values_[static_cast<size_t>(i)] = value;
  // A value set while disabled is stored without a transition, and OnEnable's Rebind later puts
  // the default back over it.
  if (IsActiveAndEnabled()) TryTransition(false);
}

bool Animator::GetBool(const std::string& name) const {
  const int i = Parameter(name, ParameterKind::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)];
}

void Animator::SetTrigger(const std::string& name) {
  const int i = Parameter(name, ParameterKind::Trigger);
  if (i < 0) return;
  // The trigger stays set until a transition that tests it is taken, ResetTrigger clears it or
  // Rebind restores the defaults, so Update can still act on it in a later frame.
  values_[static_cast<size_t>(i)] = true;
  if (IsActiveAndEnabled()) TryTransition(false);
}

void Animator::ResetTrigger(const std::string& name) {
  const int i = Parameter(name, ParameterKind::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)] = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  const int i = Parameter(name, ParameterKind::Trigger);
  return i >= 0 && values_[static_cast<size_t>(i)];
}

void Animator::BindEvent(const std::string& call, std::function<void()> handler) {
  for (auto& [name, fn] : handlers_) {
    if (name == call) {
      fn = std::move(handler);
      return;
    }
  }
  handlers_.emplace_back(call, std::move(handler));
}

AnimatorPose Animator::CurrentPose() const {
  const AnimatorState& s = State();
  double t = time_;
  if (s.loop) {
    // time_ keeps growing across loops and is wrapped only here: 5.0 in a looping clip of length 2
    // shows the pose at 1.0. A clip that does not loop holds its last pose.
    t = std::fmod(t, static_cast<double>(s.length));
  } else if (t > s.length) {
    t = s.length;
  }
  return s.PoseAt(static_cast<float>(t));
}

void Animator::Play(const std::string& state) {
  const int index = controller_->FindState(state);
  if (index < 0) {
    Log::Warning("Animator \"" + controller_->name + "\" has no state \"" + state + "\"");
    return;
  }
  // Enters without looking at transitions or conditions, so playing the current state restarts it;
  // the parameters keep their values.
  Enter(index, Clock());
}

void Animator::Rebind() {
  values_.assign(controller_->parameters.size(), false);
  for (size_t i = 0; i < values_.size(); ++i) values_[i] = controller_->parameters[i].defaultValue;
  Enter(controller_->entry, Clock());
}

double Animator::Clock() const {
  if (!Engine::Exists()) return 0.0;
  return def_.unscaledTime ? Time::UnscaledTimeExact() : Time::TimeExact();
}

void Animator::Enter(int state, double at) {
  state_ = state;
  enteredAt_ = at;
  time_ = 0.0;
  fromStart_ = true;
  // Counting entries also reveals a handler that re-entered the same state, which comparing state_
  // would miss.
  ++generation_;
}

void Animator::OnEnable() {
  Rebind();
}

void Animator::OnDisable() {
  // Makes an Update that is under way stop after the handler that disabled the animator.
  ++generation_;
}

void Animator::Update() {
  const double now = Clock();
  uint64_t generation = generation_;
  for (int hop = 0; hop < MAX_HOPS_PER_UPDATE; ++hop) {
    const double from = time_;
    // Computed from the entry time rather than summed per frame, so rounding does not build up:
    // 0.5 s after entry at speed 2 gives 1.0. The max keeps clip time from running backwards.
    time_ = std::max(from, (now - enteredAt_) * State().speed);
    const bool includeFrom = fromStart_;
    fromStart_ = false;
    FireEvents(from, time_, includeFrom);
    if (generation_ != generation) return;  // a handler changed the state or switched us off
    if (!TryTransition(true)) return;
    generation = generation_;  // a transition entered a new state: play it up to now as well
  }
}

void Animator::FireEvents(double from, double to, bool includeFrom) {
  const AnimatorState& s = State();
  if (s.events.empty() || (to <= from && !includeFrom)) return;
  const uint64_t generation = generation_;
  const double length = s.length;
  // Clip passes [k·length, (k+1)·length) of a looping state; a clip that does not loop has one.
  int first = 0;
  int last = 0;
  if (s.loop) {
    first = static_cast<int>(std::floor(from / length));
    last = static_cast<int>(std::floor(to / length));
    // Keeps the latest passes: from pass 0 to pass 100, first becomes 37, and 37 to 100 are 64
    // passes.
    if (last - first >= MAX_LOOPS_PER_ADVANCE) first = last - MAX_LOOPS_PER_ADVANCE + 1;
  }
  for (int k = first; k <= last; ++k) {
    const double base = k * length;
    for (const AnimationEvent& e : s.events) {
      const double at = base + e.time;
      // The window excludes its start and includes its end, both shifted by the same epsilon, so
      // an event on a frame boundary fires in one of the two frames, not both. The first advance
      // after entry includes the start, or an event at time 0 would be skipped.
      const bool after = includeFrom ? at >= from : at > from + TIME_EPSILON;
      if (!after || at > to + TIME_EPSILON) continue;
      Fire(e);
      // The state that s and its events belong to is no longer being played, so its remaining
      // events are dropped.
      if (generation != generation_) return;
    }
  }
}

void Animator::Fire(const AnimationEvent& event) {
  for (auto& [name, fn] : handlers_) {
    if (name == event.call) {
      if (fn) GuardedCall("animation event", this, fn);
      return;
    }
  }
  Log::Warning("Animator \"" + controller_->name + "\" on \"" + GetObject().Name() +
               "\": no handler bound for event \"" + event.call + "\" of state \"" + State().name +
               "\"");
}

bool Animator::TryTransition(bool withExitTime) {
  // The first transition in list order whose tests pass wins, so the controller's order is its
  // priority. The parameter setters pass withExitTime false, which leaves transitions with an exit
  // time to Update.
  for (const AnimatorTransition& t : controller_->transitions) {
    if (t.from >= 0 && t.from != state_) continue;
    if (t.from < 0 && t.to == state_) continue;  // "any" never re-enters the current state
    if (t.exitTime && (!withExitTime || NormalizedTime() < *t.exitTime - TIME_EPSILON)) continue;
    bool holds = true;
    for (const AnimatorCondition& c : t.conditions) {
      if (values_[static_cast<size_t>(c.parameter)] != c.value) {
        holds = false;
        break;
      }
    }
    if (!holds) continue;
    for (const AnimatorCondition& c : t.conditions) {
      if (controller_->parameters[static_cast<size_t>(c.parameter)].kind ==
          ParameterKind::Trigger) {
        // Only the taken transition's triggers are used up, and only after all its conditions
        // held; a failed attempt leaves them set.
        values_[static_cast<size_t>(c.parameter)] = false;
      }
    }
    // A transition by exit time happened when the clip reached it, not when this frame noticed.
    double at = Clock();
    const AnimatorState& from = State();
    if (t.exitTime && from.speed > 0.0f) {
      // Entered at 10 with exit time 0.5, length 2 and speed 1, the state was due to end at 11. If
      // the clock reads 11.02, the next one starts at 11 and Update's next hop plays its first
      // 0.02 s.
      at = std::min(at, enteredAt_ + *t.exitTime * from.length / from.speed);
    }
    Enter(t.to, at);
    return true;
  }
  return false;
}

}  // namespace host
