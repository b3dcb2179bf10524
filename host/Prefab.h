#pragma once

#include <functional>
#include <map>
#include <string>

#include "host/Math.h"

namespace host {

class SceneObject;
class Transform;

// A named recipe for an object: `build` fills a fresh object with its components. Item kinds,
// pooled effects and pages are prefabs.
struct Prefab {
  std::string name;
  std::function<void(SceneObject&)> build;
};

// Makes a new object from the prefab, named "<name>(Clone)", placed at `position`/`rotation`
// (world) and optionally under `parent`.
SceneObject& Instantiate(const Prefab& prefab, const Vec3& position = Vec3(0.0f),
                         const Quat& rotation = IdentityQuat(), Transform* parent = nullptr);

// Prefabs by name, for data that names its templates.
class PrefabRegistry {
 public:
  static void Register(Prefab prefab);
  static const Prefab* Find(const std::string& name);
  static void Clear();
  static const std::map<std::string, Prefab>& All();
};

}  // namespace host
