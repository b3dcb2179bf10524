/*
 * Flies one star across the canvas and reports its arrival. Active stores the end points and the
 * callback, Update advances the flight each frame, and hiding the object marks the star as free
 * again.
 */
#include "core/MovingStar.h"

#include <utility>

#include "core/GamePlay.h"
#include "core/GamePlayStarSystemUI.h"
#include "host/SceneObject.h"
#include "host/Time.h"

void MovingStar::Init(host::Transform* parent, GamePlayStarSystemUI* parentClass) {
  _parent = parentClass;
  GetTransform().SetParent(parent, false);
  GetTransform().SetLocalScale(host::Vec3(1.0f));
  GetObject().SetActive(false);
}

void MovingStar::Active(const host::Vec3& worldPos, const host::Vec3& targetPos,
                        std::function<void()> end) {
  GetObject().SetActive(true);
  lerpStart = _parent != nullptr ? _parent->worldToUISpace(worldPos) : worldPos;
  lerpTarget = targetPos;
  GetTransform().SetPosition(lerpStart);
  lerpT = 0.0f;
  lerpD = FLIGHT_TIME;
  lerpF = 0.0f;
  lerpEnd = std::move(end);
  isLerp = true;
}

bool MovingStar::IsActive() const {
  return GetObject().ActiveSelf();
}

void MovingStar::Update() {
  if (!isLerp) return;
  lerpT += host::Time::DeltaTime();
  // With an ease of t cubed, 0.25 s of the 0.5 s flight is half the time but only 0.125 of the
  // way.
  lerpF = GamePlay::GetEaseFlow(lerpT / lerpD, RiroEaseMode::CubicIn);
  if (lerpF < 1.0f) {
    GetTransform().SetPosition(host::Lerp(lerpStart, lerpTarget, lerpF));
    return;
  }
  // The last frame usually overshoots the duration, so the star is set exactly on its target.
  GetTransform().SetPosition(lerpTarget);
  isLerp = false;
  // Freed before the call, so the arrival may send the star off again.
  std::function<void()> arrived = std::move(lerpEnd);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  lerpEnd = nullptr;
  GetObject().SetActive(false);
  if (arrived) arrived();
}
