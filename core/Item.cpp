/*
 * An item's flags say who moves it, and FixedUpdate acts on them every physics step: a grabbed
 * item eases towards _targetPos, a reserved one towards holePlace, and one in a coffin no longer
 * has its body moved. The other methods mostly switch flags, tag, trigger and kinematic together,
 * so a change to one of them usually needs its counterpart changed too. Init must run before any
 * scaling, because it records the scale that later targets are computed from. _outline exists only
 * in mode Tripple, and Grab uses it as the test for that mode.
 */
#include "core/Item.h"

#include <algorithm>

#include "core/GamePlay.h"
#include "core/MainManager.h"
#include "host/Collider.h"
#include "host/Engine.h"
#include "host/Outline.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/World.h"
#include "screens/SfxsManager.h"

void Item::OnCreate() {
  FetchComponents();
}

void Item::FetchComponents() {
  // Looked up once and then kept, so OnCreate, Init and GetCompnents may call this in any order.
  // Either pointer may stay null, hence the checks throughout.
  if (_rigidbody == nullptr) _rigidbody = GetObject().GetComponent<host::Rigidbody>();
  if (_collider == nullptr) _collider = GetObject().GetComponent<host::Collider>();
}

void Item::Init(int32_t id, const host::Vec3& pos) {
  FetchComponents();
  // Whatever scale the object has now becomes the base for SetScale and SetFreeFromSlots.
  defaultScale = GetTransform().LocalScale();
  if (const GamePlay* session = GamePlay::Instance()) {
    _grabSpeed = session->ItemsGrabSpeed;
    _followSpeed = session->ItemsFollowSpeed;
    _reserveSpeed = session->ItemsReserveSpeed;
  }
  isReserve = false;
  inCoffin = false;
  ID = id;
  GetTransform().SetPosition(pos);
  // The null test keeps a second Init from adding a second outline.
  if (MainManager::CurrentGameMode() == GameMode::Tripple && _outline == nullptr) {
    _outline = &GetObject().AddComponent<host::Outline>(
        host::OutlineDef{.color = host::Color::White(), .width = 5.0f, .enabled = false});
  }
}

host::Vec3 Item::GetPos() const {
  return GetTransform().Position();
}

bool Item::IsInHolePlace() const {
  if (!isReserve || holePlace == nullptr) return false;
  return glm::distance(GetPos(), holePlace->Position()) < 0.1f;
}

void Item::Grab(const host::Vec3& pos) {
  _targetPos = pos;
  // Listeners run before the flags change, so they can still see whether the item was reserved and
  // for which place.
  _onGrab.Invoke(this);
  isGrabbed = true;
  isReserve = false;
  GetObject().SetTag(FREE_TAG);
  if (_outline != nullptr) {
    // Mode Tripple: the held item keeps its physics settings and only lights up.
    _outline->SetEnabled(true);
    return;
  }
  // Kinematic hands the motion to FixedUpdate; as a trigger the item passes through the others
  // instead of shoving them.
  if (_collider != nullptr) _collider->SetIsTrigger(true);
  if (_rigidbody != nullptr) _rigidbody->SetIsKinematic(true);
}

// The body keeps the velocity it has: a release adds nothing, whatever the caller hands in.
void Item::Release(const host::Vec3& /*velocity*/) {
  isGrabbed = false;
  if (_collider != nullptr) _collider->SetIsTrigger(false);
  if (_rigidbody != nullptr) _rigidbody->SetIsKinematic(false);
  if (_outline != nullptr) _outline->SetEnabled(false);
}

void Item::GoAwayFromPoint(const host::Vec3& point) {
  const host::Vec3 away = GetPos() - point;
  const float length = glm::length(away);
  // Dividing by the length makes the push equally strong at any distance; an item exactly on the
  // point has no direction and is not pushed.
  if (_rigidbody != nullptr && length > 0.0f) _rigidbody->AddForce(away / length * PUSH_FORCE);
  if (_outline != nullptr) _outline->SetEnabled(false);
}

void Item::RereveForHole(host::Transform& place) {
  if (_rigidbody != nullptr) _rigidbody->SetVelocity(host::Vec3(0.0f));
  if (_collider != nullptr) _collider->SetIsTrigger(true);
  GetObject().SetTag(USED_TAG);
  isReserve = true;
  // Only the pointer is kept, and FixedUpdate reads it at each step, so the place must outlive the
  // reservation.
  holePlace = &place;
  if (_rigidbody != nullptr) _rigidbody->SetIsKinematic(true);
  if (_outline != nullptr) _outline->SetEnabled(false);
}

void Item::SetScale(bool isActive, float size) {
  isScaling = isActive;
  // Computed from defaultScale, not the current scale, so repeated calls do not compound. With
  // isActive false the target is stored but the scale stays as it is.
  targetScale = defaultScale * size;
}

void Item::SetFreeFromSlots() {
  GetObject().SetTag(FREE_TAG);
  if (_rigidbody != nullptr) _rigidbody->SetIsKinematic(false);
  if (_collider != nullptr) _collider->SetIsTrigger(false);
  // holePlace keeps its old value; its readers test isReserve first.
  isReserve = false;
  isScaling = true;
  targetScale = defaultScale;
}

void Item::GoingToMatch(bool withGlow) {
  isMatching = true;
  if (withGlow && _outline != nullptr) {
    // Halves the current width, 5 to 2.5, so a second call would give 1.25.
    _outline->SetWidth(_outline->Width() * 0.5f);
    _outline->SetColor(host::Color{0.0f, 1.0f, 0.0f, 1.0f});
    _outline->SetEnabled(true);
  }
}

void Item::GoReadyForDie(host::Transform& coffin, bool fixLocRotPos) {
  // Set first so that FixedUpdate stops moving the body and the item stays with its new parent.
  inCoffin = true;
  GetTransform().SetParent(&coffin, true);
  GetTransform().SetLocalPosition(host::Vec3(0.0f));
  if (fixLocRotPos) GetTransform().SetLocalRotation(host::IdentityQuat());
}

void Item::SetActiveOutline(bool active) {
  if (_outline != nullptr) _outline->SetEnabled(active);
}

void Item::Destroy() {
  host::Destroy(GetObject());
}

void Item::FixedUpdate() {
  const float dt = host::Time::FixedDeltaTime();
  host::Rigidbody* body = _rigidbody;
  if (!inCoffin && body != nullptr) {
    if (isGrabbed) {
      body->MovePosition(host::Lerp(body->Position(), _targetPos, dt * _followSpeed));
    } else if (isReserve && holePlace != nullptr) {
      // The share of the remaining gap covered in this step: 0.02 s at speed 5 gives 0.2.
      // glm::lerp on quaternions accepts only 0..1, hence the clamp, and its result is shorter
      // than unit length, hence the normalize.
      const float t = host::Clamp01(dt * _reserveSpeed * 2.0f);
      body->MovePosition(host::Lerp(body->Position(), holePlace->Position(), t));
      body->MoveRotation(glm::normalize(glm::lerp(body->Rotation(), holePlace->Rotation(), t)));
    }
  } else if (inCoffin && isReserve && holePlace != nullptr) {
    if (MainManager::CurrentGameMode() == GameMode::Tripple) {
      const float t = host::Clamp01(dt * _reserveSpeed * 2.0f);
      const host::Quat current = GetTransform().Rotation();
      GetTransform().SetRotation(glm::normalize(glm::lerp(current, holePlace->Rotation(), t)));
    }
  }
  // Sounds once in the item's life, the first time it is found below height 1.
  if (!startDropSfxDone && GetPos().y < 1.0f) {
    startDropSfxDone = true;
    SfxsManager::PlayEffect(&SfxsManager::DropItem);
  }
  if (isScaling && GetTransform().LocalScale() != targetScale) {
    // The scale eases by the frame time, not by the physics step.
    const float t = host::Clamp01(host::Engine::Instance().Clock().deltaTime * 3.0f);
    host::Vec3 scale = host::Lerp(GetTransform().LocalScale(), targetScale, t);
    const host::Vec3 gap = glm::abs(scale - targetScale);
    const host::Vec3 size = glm::abs(targetScale);
    // Measured on the largest axis: for a target of 2 the ease ends within 0.002. Taking the exact
    // target then makes the inequality above false and stops further scale changes.
    if (std::max({gap.x, gap.y, gap.z}) <= SCALE_SETTLED * std::max({size.x, size.y, size.z})) {
      scale = targetScale;
    }
    GetTransform().SetLocalScale(scale);
  }
}

void Item::GetCompnents(float scale) {
  FetchComponents();
  if (_rigidbody != nullptr) {
    _rigidbody->SetMass(500.0f);
    _rigidbody->SetDrag(0.5f);
  }
  GetTransform().SetLocalScale(host::Vec3(scale));
  GetObject().SetTag(FREE_TAG);
}

void Item::Menu_DoubleSize() {
  GetTransform().SetLocalScale(GetTransform().LocalScale() * 1.2f);
}
