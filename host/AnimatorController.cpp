/*
 * Turns controller data into shared, immutable AnimatorController objects and looks them up by
 * name. AnimatorControllers::FromData builds each one through AnimatorController::FromData, which
 * reads parameters, then states, then the entry and transitions. That order matters: later
 * sections name members of the earlier ones, and those names are resolved to vector indices, so
 * the parameter and state vectors must not be reordered afterwards. Bad data ends the load through
 * DataReader::Fail on the offending member, and the code after each check relies on Fail not
 * returning.
 */
#include "host/AnimatorController.h"

#include <algorithm>

#include "host/DataReader.h"
#include "host/Errors.h"
#include "host/Resources.h"

namespace host {
namespace {

// A Vec3 written as [x, y, z], or (when `uniformAllowed`) as one number for all three.
Vec3 ReadVec3(const DataReader& value, bool uniformAllowed) {
  if (uniformAllowed && value.Node().is_number()) return Vec3(value.AsFloat());
  const std::vector<DataReader> parts = value.Elements();
  // The indexing below needs exactly three elements, so this check has to come first.
  if (parts.size() != 3) value.Fail("expected [x, y, z]");
  return Vec3(parts[0].AsFloat(), parts[1].AsFloat(), parts[2].AsFloat());
}

// Keys written as [[time, value], ...], in increasing time within the clip.
template <class T, class ReadValue>
Track<T> ReadTrack(const DataReader& keys, float length, ReadValue read) {
  Track<T> track;
  for (const DataReader& key : keys.Elements()) {
    const std::vector<DataReader> pair = key.Elements();
    if (pair.size() != 2) key.Fail("expected [time, value]");
    const float time = pair[0].AsFloat();
    if (time < 0.0f || time > length) pair[0].Fail("key time outside the clip [0, length]");
    // Track::Sample walks the keys in order and interpolates between neighbours, so it depends on
    // sorted times. Equal times are refused too: keys at 0, 0.5 and 0.5 fail on the third.
    if (!track.keys.empty() && time <= track.keys.back().time) {
      pair[0].Fail("key times must increase");
    }
    track.keys.push_back({time, read(pair[1])});
  }
  // An empty track means "keep the pose default" to PoseAt, which is written by leaving the
  // property out; an empty list is therefore an error.
  if (track.keys.empty()) keys.Fail("a track needs at least one key");
  return track;
}

// Reads the length before events and tracks, because their times are checked against it.
AnimatorState ReadState(const DataReader& data) {
  AnimatorState state;
  state.name = data.String("name");
  state.length = data.Float("length");
  // Written as a negation so that NaN is refused along with zero and negatives;
  // Animator::NormalizedTime divides by this length.
  if (!(state.length > 0.0f)) data.Member("length").Fail("length must be > 0 seconds");
  state.loop = data.Bool("loop", false);
  state.speed = data.Float("speed", 1.0f);
  // Zero is allowed and holds the clip still.
  if (state.speed < 0.0f) data.Member("speed").Fail("speed must be >= 0");
  if (data.Has("events")) {
    for (const DataReader& e : data.Array("events")) {
      AnimationEvent event{e.Float("time"), e.String("call")};
      if (event.time < 0.0f || event.time > state.length) {
        e.Member("time").Fail("event time outside the clip [0, length]");
      }
      if (event.call.empty()) e.Member("call").Fail("empty operation name");
      state.events.push_back(std::move(event));
    }
    // Animator expects events in time order. The stable sort keeps file order for equal times:
    // events at 0.5, 0.2, 0.5 become 0.2 followed by the two at 0.5 as written.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
  }
  if (data.Has("tracks")) {
    const DataReader tracks = data.Object("tracks");
    for (const std::string& property : tracks.MemberNames()) {
      const DataReader keys = tracks.Member(property);
      // Only scale accepts a single number for all three axes; offset and rotation need the full
      // [x, y, z].
      if (property == "scale") {
        state.scale =
            ReadTrack<Vec3>(keys, state.length, [](auto& v) { return ReadVec3(v, true); });
      } else if (property == "offset") {
        state.offset =
            ReadTrack<Vec3>(keys, state.length, [](auto& v) { return ReadVec3(v, false); });
      } else if (property == "rotation") {
        state.rotation =
            ReadTrack<Vec3>(keys, state.length, [](auto& v) { return ReadVec3(v, false); });
      } else if (property == "alpha") {
        state.alpha = ReadTrack<float>(keys, state.length, [](auto& v) { return v.AsFloat(); });
      } else {
        // A misspelled property stops the load instead of being silently ignored.
        keys.Fail("unknown property \"" + property + "\" (scale, offset, rotation, alpha)");
      }
    }
  }
  return state;
}

}  // namespace

// Samples at the clip time as given, without wrapping it for loops. Track::Sample reads the first
// key unconditionally, so each track must be tested with Empty() first.
AnimatorPose AnimatorState::PoseAt(float clipTime) const {
  AnimatorPose pose;
  if (!scale.Empty()) pose.scale = scale.Sample(clipTime);
  if (!offset.Empty()) pose.offset = offset.Sample(clipTime);
  if (!rotation.Empty()) pose.rotation = rotation.Sample(clipTime);
  if (!alpha.Empty()) pose.alpha = alpha.Sample(clipTime);
  return pose;
}

int AnimatorController::FindParameter(const std::string& parameter) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameter) return static_cast<int>(i);
  }
  return -1;
}

// FromData also calls this while the list is still growing, to catch duplicate names.
int AnimatorController::FindState(const std::string& state) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == state) return static_cast<int>(i);
  }
  return -1;
}

AnimatorController AnimatorController::FromData(const std::string& name, const DataReader& data) {
  AnimatorController c;
  c.name = name;

  if (data.Has("parameters")) {
    const DataReader params = data.Object("parameters");
    for (const std::string& p : params.MemberNames()) {
      const DataReader value = params.Member(p);
      // The value's type decides the kind: true or false makes a bool with that default, the
      // string "trigger" makes a trigger that starts cleared, and anything else, such as 1, fails.
      if (value.Node().is_boolean()) {
        c.parameters.push_back({p, ParameterKind::Bool, value.AsBool()});
      } else if (value.Node().is_string() && value.AsString() == "trigger") {
        c.parameters.push_back({p, ParameterKind::Trigger, false});
      } else {
        value.Fail("expected true or false (a bool and its default) or \"trigger\"");
      }
    }
  }

  for (const DataReader& s : data.Array("states")) {
    AnimatorState state = ReadState(s);
    // FindState returns the first match, so a second state of the same name could never be reached
    // by name.
    if (c.FindState(state.name) >= 0)
      s.Member("name").Fail("duplicate state \"" + state.name + "\"");
    c.states.push_back(std::move(state));
  }
  if (c.states.empty()) data.Member("states").Fail("a controller needs at least one state");

  // Without an "entry" member the index stays 0, the first state in the file.
  if (data.Has("entry")) {
    const DataReader entry = data.Member("entry");
    c.entry = c.FindState(entry.AsString());
    if (c.entry < 0) entry.Fail("unknown state \"" + entry.AsString() + "\"");
  }

  // Collected apart so that "any" transitions end up first while each list keeps file order:
  // idle→run, any→hit, run→idle, any→die is stored as any→hit, any→die, idle→run, run→idle.
  std::vector<AnimatorTransition> fromAny;
  std::vector<AnimatorTransition> fromState;
  if (data.Has("transitions")) {
    for (const DataReader& t : data.Array("transitions")) {
      AnimatorTransition transition;
      const DataReader from = t.Member("from");
      // "any" is tested before the state lookup and leaves `from` at -1, so the word is reserved
      // as a source.
      if (from.AsString() != "any") {
        transition.from = c.FindState(from.AsString());
        if (transition.from < 0) from.Fail("unknown state \"" + from.AsString() + "\"");
      }
      const DataReader to = t.Member("to");
      transition.to = c.FindState(to.AsString());
      if (transition.to < 0) to.Fail("unknown state \"" + to.AsString() + "\"");
      if (t.Has("when")) {
        const DataReader when = t.Object("when");
        for (const std::string& p : when.MemberNames()) {
          const DataReader value = when.Member(p);
          // Conditions store the parameter's index, which is why parameters must be complete
          // before transitions are read.
          const int index = c.FindParameter(p);
          if (index < 0) value.Fail("unknown parameter \"" + p + "\"");
          const bool wanted = value.AsBool();
          if (c.parameters[index].kind == ParameterKind::Trigger && !wanted) {
            value.Fail("a trigger condition can only be true (the trigger is set)");
          }
          transition.conditions.push_back({index, wanted});
        }
      }
      // A fraction of the source clip: 0.75 on a 2 second clip means 1.5 clip seconds. Values
      // above 1 are accepted. An "any" transition has no single source clip to measure against, so
      // it may not have one.
      if (t.Has("exitTime")) {
        transition.exitTime = t.Float("exitTime");
        if (*transition.exitTime < 0.0f) t.Member("exitTime").Fail("exitTime must be >= 0");
        if (transition.from < 0)
          t.Member("exitTime").Fail("a transition from any state has no exit time");
      }
      // With neither, the transition would hold the moment its source state was entered.
      if (transition.conditions.empty() && !transition.exitTime) {
        t.Fail("a transition needs conditions (\"when\") or an exit time");
      }
      (transition.from < 0 ? fromAny : fromState).push_back(std::move(transition));
    }
  }
  c.transitions = std::move(fromAny);
  c.transitions.insert(c.transitions.end(), fromState.begin(), fromState.end());
  return c;
}

AnimatorControllers AnimatorControllers::FromData(const DataReader& data) {
  AnimatorControllers set;
  set.file_ = data.File();
  const DataReader controllers = data.Object("controllers");
  for (const std::string& name : controllers.MemberNames()) {
    // Held by shared pointer to const, so animators can share one controller and keep it alive
    // independently of this set.
    set.controllers_[name] = std::make_shared<const AnimatorController>(
        AnimatorController::FromData(name, controllers.Object(name)));
  }
  return set;
}

AnimatorControllerPtr AnimatorControllers::Find(const std::string& name) const {
  const auto it = controllers_.find(name);
  return it == controllers_.end() ? nullptr : it->second;
}

// Turns the null that Find gives for an unknown name into a DataError, so callers always receive a
// usable controller.
AnimatorControllerPtr AnimatorControllers::Get(const std::string& name) {
  const AnimatorControllers& set = Resources::Load<AnimatorControllers>(RESOURCE);
  AnimatorControllerPtr found = set.Find(name);
  if (!found) throw DataError(set.file_ + ": no animator controller \"" + name + "\"");
  return found;
}

}  // namespace host
