#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Math.h"

namespace host {

class DataReader;

// One keyframe of a property track: a value at a clip time (seconds from the state's start).
template <class T>
struct Keyframe {
  float time = 0.0f;
  T value{};
};

// A property track: linear interpolation between keyframes sorted by time, holding the first
// and last values outside them. An empty track has no value (the pose keeps its default).
template <class T>
struct Track {
  std::vector<Keyframe<T>> keys;

  bool Empty() const { return keys.empty(); }
  T Sample(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
      if (time < keys[i].time) {
        const Keyframe<T>& a = keys[i - 1];
        const Keyframe<T>& b = keys[i];
        const float t = (time - a.time) / (b.time - a.time);
        return a.value + (b.value - a.value) * t;
      }
    }
    return keys.back().value;
  }
};

// What an animator shows at the moment: the renderer draws the object with its transform
// followed by this offset, rotation and scale (all local), its colour's alpha multiplied by
// `alpha`. States without a track for a property leave it at these defaults.
struct AnimatorPose {
  Vec3 scale{1.0f};
  Vec3 offset{0.0f};    // world units, in the object's parent space
  Vec3 rotation{0.0f};  // Euler degrees, applied z, x, then y
  float alpha = 1.0f;   // 0 transparent .. 1 opaque

  Quat Rotation() const { return EulerDegrees(rotation); }
};

// A named moment of a clip that calls the operation of the owning component bound under
// `call` (Animator::BindEvent).
struct AnimationEvent {
  float time = 0.0f;  // seconds from the state's start, within [0, length]
  std::string call;
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds of clip at speed 1; > 0
  bool loop = false;
  float speed = 1.0f;                  // clip seconds per second of (game) time
  std::vector<AnimationEvent> events;  // sorted by time
  Track<Vec3> scale;
  Track<Vec3> offset;
  Track<Vec3> rotation;
  Track<float> alpha;

  AnimatorPose PoseAt(float clipTime) const;
};

enum class ParameterKind { Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterKind kind = ParameterKind::Bool;
  bool defaultValue = false;  // bools only; triggers start cleared
};

// A condition of a transition: a bool parameter equals `value`, or a trigger is set (value is
// true for triggers).
struct AnimatorCondition {
  int parameter = 0;  // index into AnimatorController::parameters
  bool value = true;
};

struct AnimatorTransition {
  int from = -1;  // state index; -1: from any state (never into the state it is in)
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold; triggers used are consumed
  std::optional<float> exitTime;  // fraction of the source clip that must have played (1 = end)
};

// A state machine of clips, read from data/animations.json (format in data/animations.md).
// Shared, immutable; every Animator that uses it keeps its own state and parameters.
struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // "any" transitions first, then in file order
  int entry = 0;                                // state the animator starts (and restarts) in

  int FindParameter(const std::string& parameter) const;  // -1 when absent
  int FindState(const std::string& state) const;          // -1 when absent

  // Reads one controller object; problems throw host::DataError naming the member.
  static AnimatorController FromData(const std::string& name, const DataReader& data);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Every controller of a data file, by name: the asset Resources::Load builds from
// "animations" (data/animations.json).
class AnimatorControllers {
 public:
  static constexpr const char* RESOURCE = "animations";

  static AnimatorControllers FromData(const DataReader& data);

  // The controller, or null.
  AnimatorControllerPtr Find(const std::string& name) const;
  // The controller of data/animations.json (loaded once); throws host::DataError naming the
  // file when there is no such controller (the file lacks one the game uses).
  static AnimatorControllerPtr Get(const std::string& name);

  const std::map<std::string, AnimatorControllerPtr>& All() const { return controllers_; }

 private:
  std::string file_;
  std::map<std::string, AnimatorControllerPtr> controllers_;
};

}  // namespace host
