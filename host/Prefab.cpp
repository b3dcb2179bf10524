/*
 * Keeps prefabs in one process-wide map keyed by name, and turns a prefab into a live object by
 * creating, placing and then building it. Instantiate works on the prefab it is given and does not
 * consult the map.
 */
#include "host/Prefab.h"

#include "host/Engine.h"
#include "host/SceneObject.h"

namespace host {
namespace {
std::map<std::string, Prefab>& Registry() {
  static std::map<std::string, Prefab> registry;
  return registry;
}
}  // namespace

SceneObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                         Transform* parent) {
  SceneObject& object = CreateObject(prefab.name + "(Clone)", parent);
  object.GetTransform().SetPosition(position);
  object.GetTransform().SetRotation(rotation);
  // Runs last, so `build` finds the object already parented and placed; an empty `build` leaves it
  // bare.
  if (prefab.build) prefab.build(object);
  return object;
}

void PrefabRegistry::Register(Prefab prefab) {
  auto name = prefab.name;
  // Registering a name again overwrites the entry in place: pointers from Find stay valid but then
  // show the new recipe.
  Registry()[name] = std::move(prefab);
}

const Prefab* PrefabRegistry::Find(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

void PrefabRegistry::Clear() { Registry().clear(); }

const std::map<std::string, Prefab>& PrefabRegistry::All() { return Registry(); }

}  // namespace host
