#pragma once

#include <functional>

#include "host/Behaviour.h"
#include "host/Math.h"

namespace host {
class AudioSource;
}

// One pooled coin sprite of the coin flights. Idle while its object is hidden; launched, it
// flies an S-shaped path from a start point to a target in a set time, then lands (its callback
// runs) and hides again. Points are world units: screen pixels for a sprite under a root
// canvas, z always 0.
class CoinVisualizer_Coin : public host::Behaviour {
 public:
  host::AudioSource* Sfx = nullptr;  // played at launch

  // Shows the sprite at `startPos` and flies it to `targetPos` over `time` seconds of game time,
  // bowing `depth` world units to the side; `onEnd` runs when it lands.
  void Active(const host::Vec3& startPos, const host::Vec3& targetPos, float depth, float time,
              std::function<void()> onEnd);
  // Hides the sprite at once; a flight in progress ends without landing.
  void Deactive();
  // Flying (its object is shown): not free for another launch.
  bool IsActive() const;

  // The point of the path at fraction `f` (clamped to 0..1): two quadratic arcs through the
  // midpoint, the first bowing `depth` to the right of the direction of travel, the second as
  // far to the left.
  static host::Vec3 GetPos(const host::Vec3& start, const host::Vec3& target, float f, float depth);
  // The unit vector at right angles to the line from `start` to `target`, turned clockwise.
  static host::Vec3 GetAmoodDirection(const host::Vec3& start, const host::Vec3& target);

  void Update() override;

 private:
  host::Vec3 _startPos{0.0f};
  host::Vec3 _targetPos{0.0f};
  float _depth = 0.0f;
  std::function<void()> Active_OnEnd;
  bool isLerp = false;
  float lerpT = 0.0f;  // seconds flown
  float lerpD = 0.0f;  // seconds the flight takes
  float lerpF = 0.0f;
};
