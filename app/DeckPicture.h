#pragma once

#include <vector>

#include "host/Behaviour.h"
#include "host/Color.h"
#include "host/Event.h"

namespace host {
class Transform;
}

namespace plumvale {

// The board picture of mode Normal: a wooden deck of planks with a darker rim, laid on the
// board under the play area, so the player sees where items can lie. It follows every camera
// fit (its pieces are unit boxes scaled to the area, so a refit builds nothing). Drawing only:
// no collider, the board below carries the items.
class DeckPicture : public host::Behaviour {
 public:
  struct Look {
    int32_t planks = 1;                    // across the area's width
    std::vector<host::Color> plankColors;  // repeated plank by plank
    host::Color seamColor;
    host::Color rimColor;
    float rim = 0.0f;         // world units, around the area
    float nearMargin = 0.0f;  // world units the deck reaches past the area's near edge
    float seam = 0.0f;        // world units, between planks
  };

  // Builds the pieces under this object from `look`; call once, before the first fit.
  void Build(const Look& look);
  void Fit();

  void Start() override;
  void OnDestroy() override;

 private:
  Look _look;
  host::Transform* _rim = nullptr;
  host::Transform* _seams = nullptr;
  std::vector<host::Transform*> _planks;
  host::Subscription _subscription;
};

}  // namespace plumvale
