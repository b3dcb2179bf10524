#include "core/ItemPrefab.h"

#include <map>
#include <memory>

#include "core/Item.h"
#include "core/ItemTemplate.h"
#include "host/Collider.h"
#include "host/Engine.h"
#include "host/MeshRenderer.h"
#include "host/Prefab.h"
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

}  // namespace

const host::Prefab& ItemPrefab::Get(const std::string& templateName) {
  auto& kinds = Kinds();
  if (auto it = kinds.find(templateName); it != kinds.end()) return it->second->prefab;

  const ItemTemplate& kind = ItemTemplate::Load(templateName);
  auto assets = std::make_unique<KindAssets>();
  assets->mesh = std::make_shared<const host::Mesh>(kind.BuildMesh());
  assets->hull = host::MeshCollider::ReduceHull(assets->mesh->positions);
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
  return kinds.emplace(templateName, std::move(assets)).first->second->prefab;
}
