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
  // With the colour-blind aid on (the stored preference COLOR_BLIND_ASSIST_KEY), each kind's
  // mesh carries its symbol (ItemTemplate::SymbolParts), numbered by the kind's place among
  // the content's item files, so no two kinds of the shipped catalogue share one.
  static const host::Prefab& Get(const std::string& templateName);

  static constexpr const char* COLOR_BLIND_ASSIST_KEY = "ColorBlindAssist";
  static bool ColorBlindAssist();
  static void SetColorBlindAssist(bool on);
};
