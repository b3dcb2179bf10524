#pragma once

#include <cstdint>

#include "host/Behaviour.h"
#include "host/Event.h"
#include "host/Math.h"

namespace host {
class Collider;
class Outline;
class Rigidbody;
class Transform;
}  // namespace host

// One physical object on the board: a rigid body with a convex collider. Items of one kind
// share an ID. On the board physics moves it; held, it follows the finger; reserved, it flies
// to its place in the hole or the slot bar; matched, it is parked in a destroyer's coffin and
// destroyed when the destroyer's animation ends.
class Item : public host::Behaviour {
 public:
  static constexpr const char* FREE_TAG = "Item";
  static constexpr const char* USED_TAG = "UsedItem";

  int32_t ID = 0;
  float _grabSpeed = 0.0f;
  float _followSpeed = 0.0f;
  float _reserveSpeed = 0.0f;
  bool isGrabbed = false;
  bool isReserve = false;
  bool inCoffin = false;
  bool isMatching = false;
  bool startDropSfxDone = false;
  host::Vec3 _targetPos{0.0f};
  host::Transform* holePlace = nullptr;
  host::Outline* _outline = nullptr;  // only in mode Tripple
  bool isScaling = false;
  host::Vec3 targetScale{1.0f};
  host::Vec3 defaultScale{1.0f};

  host::Event<Item*>& OnGrab() { return _onGrab; }

  void Init(int32_t id, const host::Vec3& pos);

  bool IsGrable() const { return !isGrabbed && !inCoffin && !isMatching; }
  bool IsInHand() const { return isGrabbed && !inCoffin && !isMatching; }
  bool IsGrableForSlots() const { return IsGrable() && !isReserve; }
  bool IsReserved() const { return isReserve; }
  host::Vec3 GetPos() const;
  bool IsInHolePlace() const;

  void Grab(const host::Vec3& pos);
  void Move(const host::Vec3& pos) { _targetPos = pos; }
  // The body keeps the velocity it has; `velocity` is not applied.
  void Release(const host::Vec3& velocity);
  void GoAwayFromPoint(const host::Vec3& point);
  void RereveForHole(host::Transform& place);
  void SetScale(bool isActive, float size);
  void SetFreeFromSlots();
  void GoingToMatch(bool withGlow);
  void GoReadyForDie(host::Transform& coffin, bool fixLocRotPos);
  void SetActiveOutline(bool active);
  void Destroy();

  host::Rigidbody* Body() const { return _rigidbody; }
  host::Collider* GetCollider() const { return _collider; }

  // Authoring tools over a template object: convex collider, mass 500, drag 0.5, tag "Item",
  // and a uniform scale (3 for GetComs).
  void GetComs() { GetCompnents(3.0f); }
  void GetCompnents(float scale);
  void Menu_DoubleSize();

  // Force with which intruders are pushed away, newtons.
  static constexpr float PUSH_FORCE = 20000.0f;
  // Within this fraction of its target the scale's ease is over and the scale takes the target:
  // the rest of the ease would not show, and every change of scale reshapes the collider.
  static constexpr float SCALE_SETTLED = 1e-3f;

  void OnCreate() override;
  void FixedUpdate() override;

 private:
  void FetchComponents();

  host::Rigidbody* _rigidbody = nullptr;
  host::Collider* _collider = nullptr;
  host::Event<Item*> _onGrab;
};
