#pragma once

#include <cstdint>
#include <vector>

#include "host/Behaviour.h"
#include "host/Event.h"
#include "host/Math.h"
#include "host/Prefab.h"
#include "host/Ref.h"

class CurveMenuCamera;
class MenuNode;
namespace host {
class CurvedWorld;
}

// Makes the map's nodes, one per level of the catalogue, and passes every announced camera
// move on to them so their icons and tap targets keep up with the bend.
class MenuNodeManager : public host::Behaviour {
 public:
  host::Prefab _nodeTemplate;     // builds an object carrying a MenuNode
  std::vector<MenuNode*> _nodes;  // in index order
  CurveMenuCamera* _menuCamera = nullptr;
  host::CurvedWorld* _curveController = nullptr;

  // Subscribes to the camera's moves, then makes every level's node for `currentLevelIndex`
  // reached.
  void Init(int32_t currentLevelIndex);
  // Where the curved world draws the flat map point `rPos` with the camera where it is now.
  host::Vec3 GetCurvedPos(const host::Vec3& rPos) const;

  void OnDestroy() override;

 private:
  void OnChangeCameraPos(float z);

  host::Subscription cameraMoves_;
  host::Ref<CurveMenuCamera> subscribedTo_;  // may go first when the scene is torn down
};
