/*
 * Moves one coin sprite along a curved path and calls back when it lands. Active stores the flight
 * and shows the object, Update advances it by game time, and the last step puts the sprite on the
 * target, hides it and then runs the callback. The object's visibility doubles as the pool's busy
 * mark, which IsActive reads.
 */
#include "screens/CoinVisualizer_Coin.h"

#include <cmath>
#include <utility>

#include "host/AudioSource.h"
#include "host/SceneObject.h"
#include "host/Time.h"

void CoinVisualizer_Coin::Active(const host::Vec3& startPos, const host::Vec3& targetPos,
                                 float depth, float time, std::function<void()> onEnd) {
  _startPos = host::Vec3(startPos.x, startPos.y, 0.0f);
  _targetPos = host::Vec3(targetPos.x, targetPos.y, 0.0f);
  _depth = depth;
  Active_OnEnd = std::move(onEnd);
  lerpD = time;
  lerpT = 0.0f;
  lerpF = 0.0f;
  // Placed before it is shown, so the sprite does not appear where its last flight ended.
  GetTransform().SetPosition(_startPos);
  GetObject().SetActive(true);
  if (Sfx != nullptr) Sfx->Play();
  isLerp = true;
}

void CoinVisualizer_Coin::Deactive() {
  isLerp = false;
  // Clearing the callback also releases what it captured, such as a share in its batch.
  Active_OnEnd = nullptr;
  GetObject().SetActive(false);
}

bool CoinVisualizer_Coin::IsActive() const {
  return GetObject().ActiveSelf();
}

void CoinVisualizer_Coin::Update() {
  if (!isLerp) return;
  lerpT += host::Time::DeltaTime();
  // A flight time of zero or less lands on the first frame rather than dividing by it.
  lerpF = lerpD > 0.0f ? lerpT / lerpD : 1.0f;
  if (lerpF < 1.0f) {
    GetTransform().SetPosition(GetPos(_startPos, _targetPos, lerpF, _depth));
    return;
  }
  GetTransform().SetPosition(_targetPos);
  // Taken before hiding: the landing may launch this sprite again.
  std::function<void()> landed = std::exchange(Active_OnEnd, {});
  Deactive();
  if (landed) landed();
}

host::Vec3 CoinVisualizer_Coin::GetAmoodDirection(const host::Vec3& start,
                                                  const host::Vec3& target) {
  // A quarter turn back from the direction of travel: along +x the angle is 0 and the result is
  // (0, -1). Equal points give the same vector, since atan2(0, 0) is 0 and nothing is divided by
  // the length.
  const float angle = std::atan2(target.y - start.y, target.x - start.x) - 90.0f * host::DEG2RAD;
  return host::Vec3(std::cos(angle), std::sin(angle), 0.0f);
}

host::Vec3 CoinVisualizer_Coin::GetPos(const host::Vec3& start, const host::Vec3& target, float f,
                                       float depth) {
  const float t = host::Clamp01(f);
  const host::Vec3 middle = (start + target) * 0.5f;
  // Control points, which pull the curve without lying on it: from (0, 0) to (400, 0) with depth
  // 50 they are (100, -50) and (300, 50), around the middle (200, 0).
  const host::Vec3 p1 = (start + middle) * 0.5f + GetAmoodDirection(start, middle) * depth;
  const host::Vec3 p2 = (middle + target) * 0.5f - GetAmoodDirection(middle, target) * depth;
  const auto quadratic = [t](const host::Vec3& a, const host::Vec3& b, const host::Vec3& c) {
    return host::LerpUnclamped(host::LerpUnclamped(a, b, t), host::LerpUnclamped(b, c, t), t);
  };
  // Both arcs run over the same t and are blended by it. In that example t = 0.5 gives (100, -25)
  // and (300, 25), which blend to the middle (200, 0); t = 0 gives the start and t = 1 the target.
  return host::LerpUnclamped(quadratic(start, p1, middle), quadratic(middle, p2, target), t);
}
