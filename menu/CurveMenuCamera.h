#pragma once

#include <cstdint>
#include <functional>

#include "host/Behaviour.h"
#include "host/Event.h"
#include "host/Math.h"

namespace host {
class Camera;
class Transform;
}  // namespace host

// The level map's camera rig, moved along world z (5 units per level): the pointer drags it,
// a flick lets it coast to rest with damping, a short press on a reachable node glides it
// there and selects the level, and the up and down keys scroll it. Input is taken only while
// the main menu allows it. Every move of more than 0.1 units is announced, so the nodes
// re-aim their tap targets and icons without work on small moves.
class CurveMenuCamera : public host::Behaviour {
 public:
  host::Transform* _transform = nullptr;        // the rig
  host::Transform* _cameraTransform = nullptr;  // the camera in the rig
  host::Camera* _camera = nullptr;              // turns the pointer into a world point
  host::Camera* _camera2 = nullptr;             // casts the tap ray
  float MoveSpeed = 1.0f;                       // z units per world unit of pointer travel
  float Damping = 5.0f;                         // 1/s, the coasting velocity's decay rate
  uint32_t _nodeLayerMask = ~0u;                // layers the tap ray hits

  // Raised with the rig's new z.
  host::Event<float> OnChangeCameraPos;

  // Drag state.
  host::Vec3 lastMouse{0.0f}, currentMouse{0.0f};  // world points
  float moveVelocity = 0.0f;                       // z units per frame
  bool isTouching = false;
  float touchTimer = 0.0f;      // time of the last press, seconds
  host::Vec2 touchStart{0.0f};  // screen pixels where the last press began

  // Glide state.
  bool isLerping = false;
  float lerpStart = 0.0f, lerpTarget = 0.0f;  // z
  float lerpT = 0.0f;                         // seconds elapsed
  float lerpD = 0.0f;                         // seconds
  float lerpF = 0.0f;                         // fraction done
  std::function<void()> lerpEnd;

  float minZ = 0.0f;
  float maxZ = 250.0f;
  float lastCheckEvent = -199.0f;  // z last announced

  static constexpr float LEVEL_LENGTH = 5.0f;  // z units per level
  static constexpr float TAP_SECONDS = 0.5f;   // a longer press is never a tap
  // Nor is one that travelled farther than this share of the screen's height: a quick flick
  // scrolls the map and selects nothing where it ends.
  static constexpr float TAP_TRAVEL = 0.03f;
  static constexpr float GLIDE_PER_UNIT = 0.05f;   // seconds of a tap glide per z unit
  static constexpr float CHANGE_THRESHOLD = 0.1f;  // z units a move must pass to be announced
  static constexpr float PLACE_RECHECK = 0.2f;  // seconds after a placement it is announced again
  static constexpr float KEY_LEVELS_PER_SECOND = 5.0f;  // keys scroll MoveSpeed × this z/s

  // Places the rig at `currentLevel` at once.
  void SetCameraToCurrentLevel(int32_t currentLevel);
  // Jumps to level `start`, then glides to `current` over `time` seconds and runs `end` there.
  void SetCameraPosAndLerpToCurrent(int32_t start, int32_t current, float time,
                                    std::function<void()> end);

  float Z() const;
  // Where the camera itself stands when the rig is at `z`: the point the world bends around.
  host::Vec3 CameraPositionAt(float z) const;
  // The map camera's near-plane-to-far ray through a screen point.
  host::Camera* TapCamera() const { return _camera2; }

  void Update() override;

 private:
  void StartGlide(float target, float seconds, std::function<void()> end);
  // Announces `now` when it differs from the last announcement by more than the threshold.
  void checkEvent(float now);
  void MoveTo(float z);  // the rig only
  void Apply(float z);   // clamped, announced and moved
  host::Vec3 getMousePos() const;
  void Tap();
  static int32_t LevelCount();
};
