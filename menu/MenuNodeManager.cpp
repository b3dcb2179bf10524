/*
 * Builds a node for each catalogue level and relays camera moves to the nodes through a
 * subscription that lasts from Init to OnDestroy. Init does not bend the new nodes, so they stay
 * flat until the next move is announced.
 */
#include "menu/MenuNodeManager.h"

#include "core/LevelDataBase.h"
#include "host/CurvedWorld.h"
#include "host/SceneObject.h"
#include "menu/CurveMenuCamera.h"
#include "menu/MenuNode.h"

void MenuNodeManager::Init(int32_t currentLevelIndex) {
  // The check on `cameraMoves_` keeps a repeated Init from subscribing twice.
  if (_menuCamera != nullptr && !cameraMoves_) {
    cameraMoves_ = _menuCamera->OnChangeCameraPos.Add(this, &MenuNodeManager::OnChangeCameraPos);
    subscribedTo_ = _menuCamera;
  }
  const int32_t count = LevelDataBase::Instance().Count();
  _nodes.reserve(static_cast<size_t>(count));
  for (int32_t index = 0; index < count; ++index) {
    host::SceneObject& object =
        host::Instantiate(_nodeTemplate, host::Vec3(0.0f), host::IdentityQuat(), &GetTransform());
    MenuNode* node = object.GetComponent<MenuNode>();
    if (node == nullptr) continue;
    // SetCameraPos asks this camera for the bend's origin, so it is set before the node joins the
    // list that receives moves.
    node->_menuCamera = _menuCamera;
    node->Init(index, currentLevelIndex);
    _nodes.push_back(node);
  }
}

host::Vec3 MenuNodeManager::GetCurvedPos(const host::Vec3& rPos) const {
  if (_curveController == nullptr) return rPos;
  const host::Vec3 camera =
      _menuCamera != nullptr ? _menuCamera->CameraPositionAt(_menuCamera->Z()) : host::Vec3(0.0f);
  return _curveController->BentPosition(rPos, camera);
}

void MenuNodeManager::OnChangeCameraPos(float z) {
  if (_curveController == nullptr) return;
  for (MenuNode* node : _nodes) node->SetCameraPos(z, *_curveController);
}

void MenuNodeManager::OnDestroy() {
  // The Ref yields null once the camera is destroyed, in which case there is nothing left to
  // unsubscribe from.
  if (CurveMenuCamera* camera = subscribedTo_.Get()) camera->OnChangeCameraPos.Remove(cameraMoves_);
  cameraMoves_ = {};
  subscribedTo_.Reset();
}
