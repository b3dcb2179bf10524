/*
 * Each frame the pointer is projected onto a horizontal plane and kept within the camera's board
 * area, and that point either starts a grab or steers the one in progress. _grabedItem links the
 * two: while it is empty a press may pick, and once set it sends the frames to Hold until the
 * button goes up. The release then decides between a tap, handed to the session, and a drop.
 */
#include "core/InputManager.h"

#include "core/CameraManager.h"
#include "core/Core.h"
#include "core/GamePlay.h"
#include "core/Item.h"
#include "core/MainManager.h"
#include "host/Camera.h"
#include "host/Collider.h"
#include "host/Input.h"
#include "host/Physics.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/UI.h"
#include "screens/SfxsManager.h"

void InputManager::OnCreate() {
  // Points p with p.y + _grabHeight = 0.
  _plane.normal = host::Vec3(0, 1, 0);
  _plane.distance = _grabHeight;
  touchTime = 0.0f;
  isDrag = false;
}

void InputManager::Update() {
  if (Core::Instance() == nullptr) return;
  const GamePlay* session = GamePlay::Instance();
  if (session == nullptr || session->IsPuase || session->moveCount >= session->MaxMove) return;
  const CameraManager* cameras = CameraManager::Instance();
  if (cameras == nullptr || cameras->GetCamera() == nullptr) return;

  const host::Ray ray = cameras->GetCamera()->ScreenPointToRay(host::Input::PointerPosition());
  // A ray that misses the plane counts as distance 0, so the grab point starts from the ray's
  // origin before the clamp.
  _planeDistanceRay = _plane.Raycast(ray).value_or(0.0f);
  host::Vec3 grabPoint = ray.GetPoint(_planeDistanceRay);
  const host::Bounds& area = cameras->AreaBound;
  grabPoint.x = host::Clamp(grabPoint.x, area.Min().x, area.Max().x);
  grabPoint.z = host::Clamp(grabPoint.z, area.Min().z, area.Max().z);

  const GameMode mode = MainManager::CurrentGameMode();
  if (mode != GameMode::Normal && mode != GameMode::Tripple) return;
  if (!_grabedItem) {
    // A press on a button of the screen (the pause button) is not a press on the board below.
    if (host::Input::GetMouseButtonDown(0) && !host::UI::IsPointerOverUI()) Pick(ray, grabPoint);
    return;
  }
  Hold(grabPoint);
}

void InputManager::Pick(const host::Ray& ray, const host::Vec3& grabPoint) {
  const auto hit = host::Physics::Raycast(ray, PICK_DISTANCE, _itemLayer);
  if (!hit || hit->collider == nullptr) return;
  Item* item = hit->collider->GetObject().GetComponentInParent<Item>();
  // IsGrable does not test isReserve, so in mode Normal an item on its way to the hole can be
  // taken back; Grab clears the reservation.
  if (item == nullptr || !item->IsGrable()) return;
  // In the slot bar an item already stands in a slot: picking it again would add it twice.
  if (MainManager::CurrentGameMode() == GameMode::Tripple && !item->IsGrableForSlots()) return;
  startTouchPos = grabPoint;
  isDrag = false;
  touchTime = host::Time::GameTime();
  _grabedItem = item;
  pickUpPos = item->GetPos();
  item->Grab(grabPoint);
  SfxsManager::PlayEffect(&SfxsManager::GrabItem);
}

void InputManager::Hold(const host::Vec3& grabPoint) {
  Item* item = _grabedItem.Get();
  if (host::Input::GetMouseButton(0)) {
    // Latches for the whole press: a pointer that strays 0.5 and comes back still ends as a drag.
    if (glm::distance(startTouchPos, grabPoint) > _dragDistance) isDrag = true;
    item->Move(grabPoint);
  }
  if (!host::Input::GetMouseButtonUp(0)) return;
  const bool tripple = MainManager::CurrentGameMode() == GameMode::Tripple;
  // An unmoved press of 0.3 s is a drop in mode Normal (limit 0.25) but a tap in mode Tripple,
  // which ignores time.
  const bool tap = tripple ? !isDrag : (!isDrag && host::Time::GameTime() - touchTime <= _tapTime);
  _grabedItem.Reset();
  if (tap) {
    SfxsManager::PlayEffect(&SfxsManager::TapItem);
    // Release must precede TapOnItem: it turns trigger and kinematic off, which would undo a
    // reservation made by the tap.
    item->Release(host::Vec3(0.0f));
    if (GamePlay* session = GamePlay::Instance()) session->TapOnItem(item);
  } else if (!tripple) {
    SfxsManager::PlayEffect(&SfxsManager::DropItem);
    item->Release(host::Vec3(0.0f));
  } else {
    item->Release(host::Vec3(0.0f));
  }
}
