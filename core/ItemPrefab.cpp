#include "core/ItemPrefab.h"

#include <algorithm>
#include <map>
#include <memory>

#include "core/Item.h"
#include "core/ItemTemplate.h"
#include "host/Collider.h"
#include "host/Engine.h"
#include "host/Files.h"
#include "host/MeshRenderer.h"
#include "host/PrefStore.h"
#include "host/Prefab.h"
#include "host/Resources.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"

namespace {

struct KindAssets {
  host::Prefab prefab;
  host::MeshPtr mesh;
  std::vector<host::Vec3> hull;  // reduced once; every copy's collider reuses it
};

// Per engine: a kind's recipe is read from the engine's content root, and a mesh or a hull
// outlives no engine that uses it.
struct KindAssetsByName {
  std::map<std::string, std::unique_ptr<KindAssets>> kinds;
};

std::map<std::string, std::unique_ptr<KindAssets>>& Kinds() {
  return host::Engine::Instance().State<KindAssetsByName>().kinds;
}

// The kind's place among the item files of the content root, which numbers its symbol.
size_t SymbolIndex(const std::string& templateName) {
  const std::vector<std::string> files = host::Files::ListDirectory(
      host::Resources::ContentRoot() / "items", host::Files::Entries::Files);
  const auto it = std::find(files.begin(), files.end(), templateName + ".json");
  return static_cast<size_t>(it - files.begin());
}

}  // namespace

bool ItemPrefab::ColorBlindAssist() {
  return host::Prefs::GetInt(COLOR_BLIND_ASSIST_KEY, 0) == 1;
}

void ItemPrefab::SetColorBlindAssist(bool on) {
  host::Prefs::SetInt(COLOR_BLIND_ASSIST_KEY, on ? 1 : 0);
}

const host::Prefab& ItemPrefab::Get(const std::string& templateName) {
  auto& kinds = Kinds();
  // The switch may change between levels: a kind's look with and without the symbol are two
  // prefabs.
  const bool assist = ColorBlindAssist();
  const std::string key = assist ? templateName + "\n+symbol" : templateName;
  if (auto it = kinds.find(key); it != kinds.end()) return it->second->prefab;

  const ItemTemplate& kind = ItemTemplate::Load(templateName);
  auto assets = std::make_unique<KindAssets>();
  const host::Mesh shape = kind.BuildMesh();
  // The symbol is paint: the collider keeps the kind's own shape.
  assets->hull = host::MeshCollider::ReduceHull(shape.positions);
  if (assist) {
    ItemTemplate marked = kind;
    const std::vector<ItemPart> symbol = kind.SymbolParts(SymbolIndex(templateName));
    marked.Parts.insert(marked.Parts.end(), symbol.begin(), symbol.end());
    assets->mesh = std::make_shared<const host::Mesh>(marked.BuildMesh());
  } else {
    assets->mesh = std::make_shared<const host::Mesh>(shape);
  }
  KindAssets* shared = assets.get();
  assets->prefab.name = templateName;
  // The recipe's figures by value: the prefab does not depend on the resource cache.
  assets->prefab.build = [shared, scale = kind.Scale, mass = kind.Mass,
                          drag = kind.Drag](host::SceneObject& object) {
    object.SetTag(Item::FREE_TAG);
    object.SetLayer(ITEM_LAYER);
    object.GetTransform().SetLocalScale(host::Vec3(scale));
    object.AddComponent<host::MeshRenderer>(host::MeshRendererDef{.mesh = shared->mesh});
    object.AddComponent<host::MeshCollider>(host::MeshColliderDef{.points = shared->hull});
    object.AddComponent<host::Rigidbody>(host::RigidbodyDef{.mass = mass, .drag = drag});
    object.AddComponent<Item>();
  };
  return kinds.emplace(key, std::move(assets)).first->second->prefab;
}
