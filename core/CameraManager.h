#pragma once

#include <vector>

#include "host/Behaviour.h"
#include "host/Event.h"
#include "host/Geometry.h"

namespace host {
class Camera;
class Canvas;
class Transform;
}  // namespace host

// Fits the play camera to the screen's shape: slides the camera rig along z by an aspect table
// (one per game mode), keeps the horizontal view angle, and works out the play area, the box
// of the board that is visible and reachable. A screen wider than the table's widest row is
// fitted as that row (the same rig, view and play area), so the whole play area stays in view,
// centred, with the board's surroundings filling the sides. The fit runs again whenever the
// screen's size changes (a window resized or turned).
class CameraManager : public host::Behaviour {
 public:
  // One row of an aspect table: screen width / height, and the rig's z for it. A table lists
  // its rows from the widest aspect to the narrowest.
  struct AspectDistance {
    float Aspect = 0.5625f;
    float Z = 0.0f;
  };

  static CameraManager* Instance() { return _instance; }

  host::Bounds AreaBound;
  host::Camera* _Camera = nullptr;
  host::Transform* _CameraTransform = nullptr;
  host::Transform* _CameraParentTransform = nullptr;
  float _sceneWidth = 60.0f;  // degrees, the horizontal view angle to keep
  float boundBorderOffsetX = 0.0f;
  float boundBorderOffsetTop = 0.0f;
  host::Transform* _focusTargetTransform = nullptr;
  std::vector<AspectDistance> _aspects;
  std::vector<AspectDistance> _trippleModeAspects;
  // The banner's band along the bottom of the screen, in units of `BannerCanvas`: the fit is
  // made for the screen above it, so the board, the bar and everything that follows them stay
  // above the band.
  host::Canvas* BannerCanvas = nullptr;
  float BannerHeight = 0.0f;
  bool IsDebug = false;
  float focusTargetDistance = 0.0f;

  host::Event<>& OnReCheckAspect() { return _onReCheckAspect; }
  host::Camera* GetCamera() const { return _Camera; }
  host::Transform* GetCameraTransform() const { return _CameraTransform; }
  // The table in use: the triple table unless the mode is Normal.
  const std::vector<AspectDistance>& _getAspects() const;

  // The rig's z for aspect `a` by the bracketing rule of the tables.
  static float ZForAspect(const std::vector<AspectDistance>& table, float a);
  // The aspect the fit works with on a screen of aspect `a`: `a`, or the widest row's aspect
  // when the screen is wider than every row.
  static float FitAspect(const std::vector<AspectDistance>& table, float a);
  // The vertical field of view (degrees) that shows `sceneWidth` degrees across at aspect `a`.
  static float FieldOfViewFor(float sceneWidth, float a);
  // The banner's band as a fraction of the screen's height (0 without one).
  float BannerShare() const;

  void aspectCheck(float depth);

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float MeasureFocusDistance() const;

  host::Event<> _onReCheckAspect;
  host::Vec2 _fittedScreen{0.0f};  // pixels: the screen size of the last fit
  static inline CameraManager* _instance = nullptr;
};
