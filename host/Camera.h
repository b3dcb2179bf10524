#pragma once

#include <cstdint>
#include <vector>

#include "host/Behaviour.h"
#include "host/Color.h"
#include "host/Geometry.h"
#include "host/Math.h"

namespace host {

struct CameraDef {
  float fieldOfView = 60.0f;                    // vertical, degrees
  float nearClipPlane = 0.3f;                   // world units in front of the camera
  float farClipPlane = 1000.0f;                 // world units
  float depth = 0.0f;                           // cameras draw in increasing depth
  Color background{0.19f, 0.30f, 0.47f, 1.0f};  // what the renderer clears to
  uint32_t cullingMask = 0xFFFFFFFFu;           // layers drawn (bit n = layer n)
  float lensShiftY = 0.0f;  // the picture moved up by this fraction of the screen's height
};

// A perspective camera placed by its object's transform: it looks along the transform's forward
// (+z), with +y up and +x to the right, over the whole screen. The conversions between the
// world and the screen (pixels, origin at the bottom left) live here, shared by every backend;
// the renderer reads ViewMatrix and ProjectionMatrix.
class Camera : public Behaviour {
 public:
  explicit Camera(const CameraDef& def = {}) : def_(def) {}

  // The enabled camera tagged "MainCamera", else the first enabled camera, else null.
  static Camera* Main();
  // Every camera attached to an object, in creation order (enabled or not).
  static const std::vector<Camera*>& All();

  float FieldOfView() const { return def_.fieldOfView; }  // vertical, degrees
  void SetFieldOfView(float degrees) { def_.fieldOfView = Clamp(degrees, 0.01f, 179.0f); }
  float NearClipPlane() const { return def_.nearClipPlane; }
  void SetNearClipPlane(float units) { def_.nearClipPlane = units; }
  float FarClipPlane() const { return def_.farClipPlane; }
  void SetFarClipPlane(float units) { def_.farClipPlane = units; }
  float Depth() const { return def_.depth; }
  void SetDepth(float depth) { def_.depth = depth; }
  Color Background() const { return def_.background; }
  void SetBackground(const Color& c) { def_.background = c; }
  uint32_t CullingMask() const { return def_.cullingMask; }
  void SetCullingMask(uint32_t mask) { def_.cullingMask = mask; }
  // Moves the picture up by a fraction of the screen's height (an off-centre projection: the
  // view does not turn, so a band at the bottom can be left to something else).
  float LensShiftY() const { return def_.lensShiftY; }
  void SetLensShiftY(float fraction) { def_.lensShiftY = fraction; }

  // Screen width divided by height: the camera always covers the whole screen.
  float Aspect() const;
  int PixelWidth() const;
  int PixelHeight() const;

  // The ray from the near plane through a screen point (pixels; a z is ignored).
  Ray ScreenPointToRay(const Vec2& screen) const;
  Ray ScreenPointToRay(const Vec3& screen) const { return ScreenPointToRay(Vec2(screen)); }
  // x, y: pixels; z: distance in front of the camera along its forward axis (world units),
  // negative behind it (x and y are then mirrored and of little use).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The reverse: screen x, y in pixels and z as the distance in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;

  // World to view space in the graphics-library convention (x right, y up, looking down -z).
  // It mirrors the world's z, so the renderer treats clockwise world triangles as front faces.
  Mat4 ViewMatrix() const;
  // View to clip space, depth mapped to -1..1 between the near and far planes.
  Mat4 ProjectionMatrix() const;

  // Field-of-view conversions for a width/height aspect, in degrees: the horizontal view angle
  // stays fixed on every screen shape when the vertical one is derived from it.
  static float HorizontalToVerticalFieldOfView(float horizontalDegrees, float aspect);
  static float VerticalToHorizontalFieldOfView(float verticalDegrees, float aspect);

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  // The camera-space direction (z = 1) through a screen point.
  Vec3 LocalDirection(const Vec2& screen) const;

  CameraDef def_;
};

}  // namespace host
