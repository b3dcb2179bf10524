/*
 * Moves the map rig along z from three sources: a running glide, the keys, and pointer drags with
 * their coasting. Update serves a glide first and returns, so input cannot disturb it and it keeps
 * running even while the main menu refuses input. Keys, drags and coasting pass through Apply,
 * which clamps, announces and then moves; placements and glides announce and move without the
 * clamp. A tap starts a glide whose end callback hands the node's index back to the main menu.
 */
#include "menu/CurveMenuCamera.h"

#include <cmath>
#include <utility>

#include "core/LevelDataBase.h"
#include "host/Camera.h"
#include "host/Collider.h"
#include "host/Input.h"
#include "host/Physics.h"
#include "host/SceneObject.h"
#include "host/Screen.h"
#include "host/Time.h"
#include "host/UI.h"
#include "menu/MainMenu.h"
#include "menu/MenuNode.h"

int32_t CurveMenuCamera::LevelCount() {
  return LevelDataBase::Instance().Count();
}

float CurveMenuCamera::Z() const {
  return _transform != nullptr ? _transform->Position().z : 0.0f;
}

// Shifts the camera by the rig's pending move, so its offset in the rig is kept: with the rig at
// 10, the camera at 4 and z = 25, the result is 4 + 15 = 19. Nothing is moved.
host::Vec3 CurveMenuCamera::CameraPositionAt(float z) const {
  const host::Transform* camera = _cameraTransform != nullptr ? _cameraTransform : _transform;
  if (camera == nullptr) return host::Vec3(0.0f, 0.0f, z);
  host::Vec3 p = camera->Position();
  p.z += z - Z();
  return p;
}

void CurveMenuCamera::MoveTo(float z) {
  if (_transform == nullptr) return;
  host::Vec3 p = _transform->Position();
  p.z = z;
  _transform->SetPosition(p);
}

// The reference changes only when an announcement is made, so slow moves add up: after one at
// 10.0, a step to 10.06 is silent and the next to 10.12 is announced.
void CurveMenuCamera::checkEvent(float now) {
  if (std::abs(lastCheckEvent - now) > CHANGE_THRESHOLD) {
    lastCheckEvent = now;
    OnChangeCameraPos.Invoke(now);
  }
}

// Listeners run before the rig moves, so during the event Z() still gives the old position and
// they must use the value passed to them.
void CurveMenuCamera::Apply(float z) {
  z = host::Clamp(z, minZ, maxZ);
  checkEvent(z);
  MoveTo(z);
}

// Level 12 gives z = 60. The event is raised without the threshold test, since a fresh placement
// must reach the listeners even when z has hardly changed.
void CurveMenuCamera::SetCameraToCurrentLevel(int32_t currentLevel) {
  maxZ = LEVEL_LENGTH * static_cast<float>(LevelCount());
  const float z = LEVEL_LENGTH * static_cast<float>(currentLevel);
  OnChangeCameraPos.Invoke(z);
  lastCheckEvent = z;
  MoveTo(z);
  // Once more when everything placed with the rig has settled on it.
  Invoke(PLACE_RECHECK, [this] {
    lastCheckEvent = Z();
    OnChangeCameraPos.Invoke(lastCheckEvent);
  });
}

void CurveMenuCamera::SetCameraPosAndLerpToCurrent(int32_t start, int32_t current, float time,
                                                   std::function<void()> end) {
  maxZ = LEVEL_LENGTH * static_cast<float>(LevelCount());
  const float z = LEVEL_LENGTH * static_cast<float>(start);
  OnChangeCameraPos.Invoke(z);
  lastCheckEvent = z;
  MoveTo(z);
  StartGlide(LEVEL_LENGTH * static_cast<float>(current), time, std::move(end));
}

// A new glide starts from wherever the rig stands and replaces a running one, whose end callback
// is then dropped without being run.
void CurveMenuCamera::StartGlide(float target, float seconds, std::function<void()> end) {
  lerpStart = Z();
  lerpTarget = target;
  lerpT = 0.0f;
  lerpD = seconds;
  isLerping = true;
  lerpEnd = std::move(end);
}

// The camera's forward, scaled by 5, is added to the pixel position, so an unrotated camera
// measures the pointer at depth 5. Without a camera the result is in raw pixels.
host::Vec3 CurveMenuCamera::getMousePos() const {
  const host::Vec2 pointer = host::Input::PointerPosition();
  if (_camera == nullptr) return host::Vec3(pointer, 0.0f);
  const host::Vec3 forward =
      (_cameraTransform != nullptr ? _cameraTransform->Forward() : host::Vec3(0, 0, 1)) * 5.0f;
  return _camera->ScreenToWorldPoint(host::Vec3(pointer, 0.0f) + forward);
}

void CurveMenuCamera::Tap() {
  if (_camera2 == nullptr) return;
  const auto hit =
      host::Physics::Raycast(_camera2->ScreenPointToRay(host::Input::PointerPosition()),
                             host::Physics::INFINITE_DISTANCE, _nodeLayerMask);
  if (!hit || hit->collider == nullptr) return;
  MenuNode* node = hit->collider->GetObject().GetComponentInParent<MenuNode>();
  if (node == nullptr || !node->IsClickable()) return;
  const int32_t index = node->GetIndex();
  const float target = LEVEL_LENGTH * static_cast<float>(index);
  // The time grows with the distance: 30 units take 1.5 s. The menu is looked up when the glide
  // ends, not captured now, because it may be gone by then.
  StartGlide(target, std::abs(Z() - target) * GLIDE_PER_UNIT, [index] {
    if (MainMenu* menu = MainMenu::Instance()) menu->Instance_OnClickButton(index);
  });
}

void CurveMenuCamera::Update() {
  const float dt = host::Time::DeltaTime();
  if (isLerping) {
    lerpT += dt;
    // A glide with no duration counts as done on its first update, which also avoids dividing by
    // zero.
    lerpF = lerpD > 0.0f ? lerpT / lerpD : 1.0f;
    float z = 0.0f;
    if (lerpF >= 1.0f) {
      z = lerpTarget;
      moveVelocity = 0.0f;
      isTouching = false;
      isLerping = false;
      // Taken out first: the callback may start the next glide.
      std::function<void()> end = std::move(lerpEnd);
      // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
      lerpEnd = nullptr;
      checkEvent(z);
      MoveTo(z);
      if (end) end();
      return;
    }
    z = host::Lerp(lerpStart, lerpTarget, lerpF);
    checkEvent(z);
    MoveTo(z);
    return;
  }

  const MainMenu* menu = MainMenu::Instance();
  if (menu != nullptr && !menu->CanMoveCurved()) {
    moveVelocity = 0.0f;
    // The drag reference follows the pointer while the map is locked; otherwise a drag still held
    // at the unlock would jump by all the travel made meanwhile.
    lastMouse = currentMouse = getMousePos();
    return;
  }

  // keys
  const float keyStep = dt * MoveSpeed * KEY_LEVELS_PER_SECOND;
  if (host::Input::GetKey(host::Key::UpArrow)) Apply(Z() + keyStep);
  if (host::Input::GetKey(host::Key::DownArrow)) Apply(Z() - keyStep);

  // pointer
  const float now = host::Time::GameTime();
  // A press on a button or counter over the map is theirs, not a drag or a tap of the map.
  if (host::Input::GetMouseButtonDown() && !host::UI::IsPointerOverUI()) {
    touchTimer = now;
    touchStart = host::Input::PointerPosition();
    isTouching = true;
    lastMouse = currentMouse = getMousePos();
  }
  if (host::Input::GetMouseButton() && isTouching) {
    currentMouse = getMousePos();
    // The minus sign makes the map follow the pointer: moving it up by 0.2 at MoveSpeed 1 lowers z
    // by 0.2.
    Apply(Z() - (currentMouse.y - lastMouse.y) * MoveSpeed);
    lastMouse = currentMouse;
  }
  if (host::Input::GetMouseButtonUp() && isTouching) {
    isTouching = false;
    moveVelocity = (getMousePos().y - lastMouse.y) * MoveSpeed;
    const float travel = glm::length(host::Input::PointerPosition() - touchStart);
    if (now < touchTimer + TAP_SECONDS &&
        travel <= TAP_TRAVEL * static_cast<float>(host::Screen::Height()))
      Tap();
  }
  // Tap may have started a glide just above, and coasting must not move the rig under it. The
  // velocity is per frame and fades by dt * Damping: at 0.02 s and 5, a tenth goes each frame. The
  // clamp stops a long frame from reversing the direction.
  if (!isTouching && !isLerping) {
    Apply(Z() - moveVelocity);
    moveVelocity = host::Lerp(moveVelocity, 0.0f, host::Clamp01(dt * Damping));
  }
}
