/*
 * Converts between world space, camera space and screen pixels for a perspective camera, and keeps
 * the engine's list of attached cameras. Picking goes through LocalDirection, and
 * WorldToScreenPoint is its inverse; the two matrices express the same mapping for the renderer.
 * Each path applies the lens shift and field of view itself, so a change to one has to be matched
 * in the others.
 */
#include "host/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/Screen.h"

namespace host {
namespace {
// Cameras are few; a plain list kept by attach and detach is enough.
struct CameraList {
  std::vector<Camera*> all;
};
std::vector<Camera*>& Cameras() {
  return Engine::Instance().State<CameraList>().all;
}

float TanHalf(float verticalDegrees) {
  return std::tan(verticalDegrees * DEG2RAD * 0.5f);
}
}  // namespace

void Camera::OnAttach() {
  Cameras().push_back(this);
}
void Camera::OnDetach() {
  std::erase(Cameras(), this);
}

const std::vector<Camera*>& Camera::All() {
  return Cameras();
}

// Disabled cameras are skipped before the tag is read, so an enabled untagged camera wins over a
// disabled tagged one.
Camera* Camera::Main() {
  Camera* firstEnabled = nullptr;
  for (Camera* c : Cameras()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->GetObject().CompareTag("MainCamera")) return c;
    if (firstEnabled == nullptr) firstEnabled = c;
  }
  return firstEnabled;
}

float Camera::Aspect() const {
  return Screen::Aspect();
}
int Camera::PixelWidth() const {
  return Screen::Width();
}
int Camera::PixelHeight() const {
  return Screen::Height();
}

Vec3 Camera::LocalDirection(const Vec2& screen) const {
  const Vec2 size = Screen::Size();
  Vec2 ndc = screen / size * 2.0f - 1.0f;  // -1..1 across the screen
  // Takes out the shift that WorldToScreenPoint adds. With lensShiftY 0.1 the forward axis lands
  // at 0.2 on the -1..1 scale, 60% of the way up the screen.
  ndc.y -= 2.0f * def_.lensShiftY;
  const float t = TanHalf(def_.fieldOfView);
  return {ndc.x * t * Aspect(), ndc.y * t, 1.0f};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const Transform& t = GetTransform();
  const Quat rotation = t.Rotation();
  const Vec3 local = LocalDirection(screen);
  // The local direction has z = 1, so scaling it by the near distance lands on the near plane
  // itself, even off-centre.
  return Ray{t.Position() + rotation * (local * def_.nearClipPlane),
             glm::normalize(rotation * local)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Transform& t = GetTransform();
  const Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  // A point on the camera's own plane has no projection; nudge it off to stay finite.
  const float z = std::abs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
  const float tanHalf = TanHalf(def_.fieldOfView);
  const Vec2 ndc(local.x / (z * tanHalf * Aspect()),
                 local.y / (z * tanHalf) + 2.0f * def_.lensShiftY);
  const Vec2 pixels = (ndc + 1.0f) * 0.5f * Screen::Size();
  // Returns the depth without the nudge, so the result can go straight back into
  // ScreenToWorldPoint.
  return {pixels.x, pixels.y, local.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * (LocalDirection(Vec2(screen)) * screen.z);
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Camera to world is translation times rotation (a camera's scale does not zoom it).
  const Mat4 cameraToWorld =
      glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  Mat4 flipZ(1.0f);
  flipZ[2][2] = -1.0f;
  return flipZ * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
  const float f = 1.0f / TanHalf(def_.fieldOfView);
  const float n = def_.nearClipPlane;
  const float fa = def_.farClipPlane;
  Mat4 p(0.0f);  // column-major: p[column][row]
  p[0][0] = f / Aspect();
  p[1][1] = f;
  p[2][1] = -2.0f * def_.lensShiftY;  // w is -z in view space: y gains 2 shift w
  // With the -1 that makes w equal -z, z = -n comes out at depth -1 and z = -fa at +1. The two
  // planes must differ, or this divides by zero.
  p[2][2] = (fa + n) / (n - fa);
  p[2][3] = -1.0f;
  p[3][2] = 2.0f * fa * n / (n - fa);
  return p;
}

float Camera::HorizontalToVerticalFieldOfView(float horizontalDegrees, float aspect) {
  // The aspect scales the tangent, not the angle: 90 degrees across at aspect 2 gives 2 *
  // atan(0.5), about 53.1 degrees.
  return 2.0f * std::atan(std::tan(horizontalDegrees * DEG2RAD * 0.5f) / aspect) * RAD2DEG;
}

float Camera::VerticalToHorizontalFieldOfView(float verticalDegrees, float aspect) {
  return 2.0f * std::atan(std::tan(verticalDegrees * DEG2RAD * 0.5f) * aspect) * RAD2DEG;
}

}  // namespace host
