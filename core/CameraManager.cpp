#include "core/CameraManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include "core/MainManager.h"

#include "host/Camera.h"
#include "host/Canvas.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/Screen.h"

void CameraManager::OnCreate() {
  _instance = this;
  focusTargetDistance = MeasureFocusDistance();
  aspectCheck(focusTargetDistance);
}

void CameraManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void CameraManager::Update() {
  if (IsDebug) {
    focusTargetDistance = MeasureFocusDistance();
    aspectCheck(focusTargetDistance);
  } else if (host::Screen::Size() != _fittedScreen) {
    // The distance measured at creation, before the rig first moved: the same screen always
    // gets the same fit, however many sizes came between.
    aspectCheck(focusTargetDistance);
  }
}

float CameraManager::MeasureFocusDistance() const {
  if (_CameraTransform == nullptr || _focusTargetTransform == nullptr) return 0.0f;
  return glm::distance(_CameraTransform->Position(), _focusTargetTransform->Position());
}

const std::vector<CameraManager::AspectDistance>& CameraManager::_getAspects() const {
  return MainManager::CurrentGameMode() == GameMode::Tripple ? _trippleModeAspects : _aspects;
}

float CameraManager::ZForAspect(const std::vector<AspectDistance>& table, float a) {
  if (table.empty()) return 0.0f;
  if (table.size() == 1) return table[0].Z;
  size_t idx = 0;
  size_t next = 1;
  for (size_t i = 0; i + 1 < table.size(); ++i) {
    if (a <= table[i].Aspect && table[i + 1].Aspect <= a) {
      idx = i;
      next = i + 1;
    }
  }
  const float span = table[next].Aspect - table[idx].Aspect;
  const float t = span == 0.0f ? 0.0f : (a - table[idx].Aspect) / span;
  return host::Lerp(table[idx].Z, table[next].Z, t);
}

float CameraManager::FitAspect(const std::vector<AspectDistance>& table, float a) {
  return table.empty() ? a : std::min(a, table.front().Aspect);
}

float CameraManager::FieldOfViewFor(float sceneWidth, float a) {
  return 2.0f * std::atan(std::tan(sceneWidth * 0.017453292f * 0.5f) / a) * 57.29578f;
}

float CameraManager::BannerShare() const {
  if (BannerCanvas == nullptr || BannerHeight <= 0.0f || host::Screen::Height() <= 0) return 0.0f;
  return std::clamp(
      BannerHeight * BannerCanvas->ScaleFactor() / static_cast<float>(host::Screen::Height()), 0.0f,
      0.5f);
}

void CameraManager::aspectCheck(float depth) {
  if (_Camera == nullptr) return;
  _fittedScreen = host::Screen::Size();
  // The fit is that of the screen above the banner's band, whose share `b` of the height the
  // picture leaves below it: the view over that part is the fitted one (its aspect, its field of
  // view), stretched down over the band and moved up by half of it, so the board, the bar and
  // all that follows them lie above the band on every shape.
  const float b = BannerShare();
  const std::vector<AspectDistance>& table = _getAspects();
  const float a = FitAspect(table, _Camera->Aspect() / (1.0f - b));
  if (_CameraParentTransform != nullptr) {
    host::Vec3 rig = _CameraParentTransform->Position();
    rig.z = ZForAspect(table, a);
    _CameraParentTransform->SetPosition(rig);
  }
  const float fitted = FieldOfViewFor(_sceneWidth, a);
  const float tanFitted = std::tan(fitted * 0.5f * host::DEG2RAD);
  _Camera->SetFieldOfView(2.0f * std::atan(tanFitted / (1.0f - b)) * host::RAD2DEG);
  _Camera->SetLensShiftY(b / 2.0f);

  // The far edge of the visible ground: the ray through the middle of the screen's top edge.
  const host::Vec2 topMiddle(static_cast<float>(host::Screen::Width() / 2),
                             static_cast<float>(host::Screen::Height()));
  const host::Ray ray = _Camera->ScreenPointToRay(topMiddle);
  const host::Plane ground(host::Vec3(0, 1, 0), host::Vec3(0.0f));
  const float enter = ground.Raycast(ray).value_or(0.0f);
  const host::Vec3 far = ray.GetPoint(enter);
  const float h = tanFitted * depth * a;
  const host::Vec3 f =
      _focusTargetTransform != nullptr ? _focusTargetTransform->Position() : host::Vec3(0.0f);

  AreaBound = host::Bounds(host::Vec3(0.0f), host::Vec3(0.0f));
  AreaBound.Encapsulate(host::Vec3(far.x, far.y, far.z - boundBorderOffsetTop));
  AreaBound.Encapsulate(f);
  AreaBound.Encapsulate(host::Vec3(f.x + h - boundBorderOffsetX, f.y, f.z));
  AreaBound.Encapsulate(host::Vec3(f.x - h + boundBorderOffsetX, f.y, f.z));
  const host::Vec3 c = AreaBound.center;
  const host::Vec3 s = AreaBound.Size();
  host::Log::Info(
      fmt::format("Play area: centre ({:.2f}, {:.2f}, {:.2f}), size ({:.2f}, {:.2f}, {:.2f})", c.x,
                  c.y, c.z, s.x, s.y, s.z));
  _onReCheckAspect.Invoke();
}
