// An item kind (data/items/NAME.json) as the play session makes it: the recipe loaded, its mesh
// built and its hull reduced as the kind's prefab does, then two copies dropped on a board
// through a trigger volume such as the hole's, so the physics steps, the trigger tests and the
// pointer's pick ray all meet the kind's hull.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "core/ItemPrefab.h"
#include "core/ItemTemplate.h"
#include "host/Collider.h"
#include "host/Physics.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"
#include "host/TriggerVolume.h"
#include "host/World.h"

namespace {

constexpr int FRAMES = 30;  // half a second: the copies fall, meet and settle on the board

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::Content().Put("items/fuzzed.json", data, size);
  fuzz::Loads([&] {
    const ItemTemplate kind = ItemTemplate::FromFile(file);
    const host::Mesh mesh = kind.BuildMesh();
    const std::vector<host::Vec3> hull = host::MeshCollider::ReduceHull(mesh.positions);

    fuzz::BoundaryWatch watch;
    fuzz::HeadlessEngine engine;
    auto& board = host::CreateObject("Board");
    board.GetTransform().SetPosition(host::Vec3(0.0f, -0.5f, 0.0f));
    board.AddComponent<host::BoxCollider>(host::BoxColliderDef{.size = host::Vec3(20, 1, 20)});
    auto& hole = host::CreateObject("Hole");
    hole.AddComponent<host::TriggerVolume>(
        host::TriggerVolumeDef{.size = host::Vec3(3.8f, 2.4f, 1.9f), .center = {0, 1.2f, 0}});
    for (const host::Vec3& at : {host::Vec3(0, 1, 0), host::Vec3(0.3f, 2.5f, 0.2f)}) {
      auto& item = host::CreateObject(kind.Name);
      item.SetLayer(ITEM_LAYER);
      item.GetTransform().SetPosition(at);
      item.GetTransform().SetLocalScale(host::Vec3(kind.Scale));
      item.AddComponent<host::MeshCollider>(host::MeshColliderDef{.points = hull});
      item.AddComponent<host::Rigidbody>(host::RigidbodyDef{.mass = kind.Mass, .drag = kind.Drag});
    }
    engine.Frames(FRAMES);
    (void)host::Physics::Raycast(host::Ray{.origin = {0, 10, 0}, .direction = {0, -1, 0}}, 20.0f,
                                 1u << ITEM_LAYER);
  });
  return 0;
}
