#pragma once

#include <functional>

#include "host/Behaviour.h"
#include "host/Math.h"

class GamePlayStarSystemUI;
namespace host {
class Transform;
}

// One pooled star picture that flies from a match to the star board, speeding up on the way
// (cubic ease-in over FLIGHT_TIME). It is free while its object is hidden; positions are in
// the canvas's world space (screen pixels).
class MovingStar : public host::Behaviour {
 public:
  GamePlayStarSystemUI* _parent = nullptr;
  bool isLerp = false;
  host::Vec3 lerpStart{0.0f};
  host::Vec3 lerpTarget{0.0f};
  float lerpT = 0.0f;  // seconds flown, game time
  float lerpD = 0.0f;  // seconds the flight lasts
  float lerpF = 0.0f;  // eased fraction of the way, last frame
  std::function<void()> lerpEnd;

  static constexpr float FLIGHT_TIME = 0.5f;  // seconds, game time

  // Puts the star under `parent` at scale 1, hidden, owned by `parentClass`.
  void Init(host::Transform* parent, GamePlayStarSystemUI* parentClass);
  // Shows the star over the world point `worldPos` and flies it to `targetPos` (canvas world);
  // `end` is called once, on arrival, after which the star is free again.
  void Active(const host::Vec3& worldPos, const host::Vec3& targetPos, std::function<void()> end);
  // In flight (not free).
  bool IsActive() const;

  void Update() override;
};
