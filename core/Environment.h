#pragma once

#include "host/Behaviour.h"
#include "host/Event.h"

namespace host {
class Transform;
}

// The board's frame: three invisible walls kept on the play area's far and side edges, so
// items cannot leave the screen. Follows every camera fit; when a fit shrinks the play area (a
// window made wider, a phone turned), the items the walls now stand on or beyond are brought
// back inside.
class Environment : public host::Behaviour {
 public:
  host::Transform* TopColTransform = nullptr;
  host::Transform* RightColTransform = nullptr;
  host::Transform* LeftColTransform = nullptr;

  void PlaceWalls();
  // Free items of the session reaching past a wall's inner face are put back inside the play
  // area, a little above where they lay, at rest. Held and reserved items are left alone.
  void BringItemsInside() const;
  // The play screen's banner: loaded and displayed through the ads manager, and reported.
  static void StartBanner();

  void Start() override;
  void OnDestroy() override;

 private:
  host::Subscription _subscription;
};
