#pragma once

#include <string>

namespace host {
struct Prefab;
}

// The physics layer of items; the pointer's pick ray tests only this layer.
inline constexpr int ITEM_LAYER = 8;

// Item kinds as prefabs: the kind's mesh (built once and shared by every copy), its convex
// hull collider, a rigid body with the kind's mass and drag, and the Item behaviour.
class ItemPrefab {
 public:
  // The prefab of the kind `templateName` (data/items/NAME.json), made on first use in each
  // engine.
  static const host::Prefab& Get(const std::string& templateName);
};
