#pragma once

#include "host/Object.h"

namespace host {

class SceneObject;
class Transform;

// Something attached to a scene object: a behaviour, a collider, a renderer... It lives as long
// as its object, or until it is destroyed on its own.
class Component : public Object {
 public:
  SceneObject& GetObject() const { return *object_; }
  Transform& GetTransform() const;

  // Whether Destroy was called on this component or its object (the object goes at the end of
  // the frame).
  bool IsDestroying() const;

 protected:
  Component() = default;

  // Called once the component sits on its object, and just before it is deleted.
  virtual void OnAttach() {}
  virtual void OnDetach() {}
  // Called by the owning object when it becomes active or inactive in the hierarchy.
  virtual void OnActiveChanged(bool active) {}

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  bool destroying_ = false;
};

}  // namespace host
