#include "core/Environment.h"

#include "core/CameraManager.h"
#include "host/SceneObject.h"

void Environment::Start() {
  if (CameraManager* camera = CameraManager::Instance()) {
    _subscription = camera->OnReCheckAspect().Add([this] { PlaceWalls(); });
  }
  PlaceWalls();
  // PENDING(ads): the play screen's banner ad starts here.
}

void Environment::OnDestroy() {
  if (CameraManager* camera = CameraManager::Instance())
    camera->OnReCheckAspect().Remove(_subscription);
}

void Environment::PlaceWalls() {
  const CameraManager* camera = CameraManager::Instance();
  if (camera == nullptr) return;
  const host::Vec3 c = camera->AreaBound.center;
  const host::Vec3 s = camera->AreaBound.Size();
  if (TopColTransform != nullptr) {
    host::Vec3 p = TopColTransform->Position();
    p.z = c.z + s.z / 2.0f;
    TopColTransform->SetPosition(p);
  }
  if (RightColTransform != nullptr) {
    host::Vec3 p = RightColTransform->Position();
    p.x = c.x + s.x / 2.0f;
    RightColTransform->SetPosition(p);
  }
  if (LeftColTransform != nullptr) {
    host::Vec3 p = LeftColTransform->Position();
    p.x = c.x - s.x / 2.0f;
    LeftColTransform->SetPosition(p);
  }
}
