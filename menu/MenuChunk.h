#pragma once

#include <vector>

#include "host/Behaviour.h"

namespace host {
class Random;
class Transform;
}  // namespace host

// One piece of the map's scenery strip: its back edge lies at its object's z, its front edge
// at `_endTransform`, and its decorations take a fresh size every time it is moved.
class MenuChunk : public host::Behaviour {
 public:
  host::Transform* _endTransform = nullptr;  // at the front edge
  std::vector<host::Transform*> _items;      // decorations whose size varies
  float LengthZ = 20.0f;                     // world units along z
  // The sizes' random stream: the scenery's own, so the time spent on the map never changes
  // what the game's shared stream gives a level. None: the shared stream.
  host::Random* _random = nullptr;

  static constexpr float MIN_ITEM_SCALE = 0.8f;
  static constexpr float MAX_ITEM_SCALE = 1.2f;

  float GetLengthZ() const { return LengthZ; }
  float GetFrontZ() const;
  float GetBehindZ() const;
  // The front edge lies before `z`.
  bool IsFrontMe(float z) const { return GetFrontZ() < z; }
  // `z` lies before the back edge.
  bool IsBehindMe(float z) const { return z < GetBehindZ(); }
  // Moves the back edge to depth `z` and gives every decoration a new uniform size.
  void SetZ(float z);
};
