#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/Component.h"
#include "host/Math.h"
#include "host/Object.h"

namespace host {

class SceneObject;
struct PhysicsBackend;

// Position, rotation and scale of a scene object, relative to its parent (or to the world for a
// root object). World values are derived by walking the parents, which are few.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& GetObject() const { return owner_; }

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Written();
  }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Written();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Written();
  }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }

  // Local point of this transform to world space, and back.
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Mat4 LocalToWorld() const;

  Transform* Parent() const;
  // Re-parents; with `keepWorld` the world pose stays where it was.
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<SceneObject*>& Children() const;
  size_t ChildCount() const { return Children().size(); }
  Transform& GetChild(size_t index) const;
  int SiblingIndex() const;

 private:
  friend struct PhysicsBackend;

  // The physics world follows writes rather than comparing every body's pose at every step: a
  // transform with simulated bodies or colliders on it or below it tells it of each write.
  void Written() {
    if (simulated_ != 0) TellPhysics();
  }
  void TellPhysics();
  void CountSimulated(int32_t delta);  // on this transform and its ancestors

  SceneObject& owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = IdentityQuat();
  Vec3 localScale_{1.0f};
  uint32_t simulated_ = 0;  // bodies and colliders in the physics world, here and below
};

// Scene handle of objects that survive scene loads.
inline constexpr int PERSISTENT_SCENE = -1;

// A named thing in a scene, with a transform, a place in the hierarchy and components.
// Objects are made through World::Create (or Instantiate) and go away through Destroy, at the
// end of the frame; a Ref to them reads empty afterwards.
class SceneObject : public Object {
 public:
  SceneObject(std::string name, int scene);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }  // 0..31
  void SetLayer(int layer) { layer_ = layer; }
  int Scene() const { return scene_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  // Shows or hides the object and its children; behaviours below hear OnEnable/OnDisable.
  void SetActive(bool active);

  bool IsDestroying() const { return destroying_; }

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  // Adds a component whose fields `configure` sets before its OnCreate runs (a scene builder
  // wiring references, as authored scene values would be).
  template <class T, class F>
  T& AddConfigured(F&& configure) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>();
    configure(*owned);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
  }

  // Depth first, this object first; inactive objects only with `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto* child : children_) {
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  SceneObject* ParentObject() const { return parent_; }
  const std::vector<SceneObject*>& ChildObjects() const { return children_; }
  // First child (recursively, depth first) with this name, or null.
  SceneObject* FindChild(const std::string& name) const;

 private:
  friend class Transform;
  friend class World;

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    for (const auto* child : children_) child->CollectInChildren(found, includeInactive);
  }

  void Attach(std::unique_ptr<Component> component);
  void PropagateActive(bool active);
  void SetSceneRecursive(int scene);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int scene_;
  bool activeSelf_ = true;
  bool destroying_ = false;
  size_t worldIndex_ = 0;  // place in the world's object list
  Transform transform_{*this};
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::GetTransform() const {
  return object_->GetTransform();
}

}  // namespace host
