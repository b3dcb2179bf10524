#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/SceneObject.h"

namespace host {

class Behaviour;
class Component;

// Owns every scene object and runs the behaviours' callbacks in the order Behaviour.h gives.
// Lists are never changed while they are walked: behaviours added during a walk wait for the
// next one, and destruction waits for the end of the frame.
class World {
 public:
  World() = default;
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new, active object in the scene being built (or the active scene), or under `parent`.
  SceneObject& Create(std::string name, Transform* parent = nullptr);

  // Marks the object and its children, or the component, for destruction at the end of the
  // frame. Destroying twice is harmless.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);

  // Moves a root object (and its children) to the set that survives scene loads.
  void MarkPersistent(SceneObject& object);

  // The first active object with this name, or null.
  SceneObject* Find(const std::string& name) const;
  std::vector<SceneObject*> Roots(int scene) const;
  size_t ObjectCount() const { return objects_.size(); }
  // Every object, roots and children, in creation order, for walks that must not allocate
  // (the renderer's); an entry may be null while a destruction is being flushed.
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

  // The scene new objects go into.
  int CurrentScene() const { return currentScene_; }
  void SetCurrentScene(int scene) { currentScene_ = scene; }

  // Frame phases, called by the engine.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroyed();
  void BroadcastPause(bool paused);
  void BroadcastQuit();

  // Destroys every object of a scene now (a scene being unloaded), calling their OnDestroy.
  void DestroySceneNow(int scene);
  void DestroyAllNow();

 private:
  friend class SceneObject;
  friend class Behaviour;

  void OnAttached(Component& component);
  void Awaken(Behaviour& b);
  void Enable(Behaviour& b);
  void Disable(Behaviour& b);
  void DeleteTree(SceneObject& object);
  void DeleteComponent(Component& component);
  void Compact();

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Behaviour*> behaviours_;    // creation order; null once gone
  std::vector<Behaviour*> pendingStart_;  // created and enabled, Start not yet run
  std::vector<ObjectHandle> destroyObjects_;
  std::vector<ObjectHandle> destroyComponents_;
  int currentScene_ = 0;
  int walking_ = 0;
  bool needsCompact_ = false;
};

// Shorthands over the engine's world.
SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
void Destroy(SceneObject& object);
void Destroy(Component& component);
void DontDestroyOnLoad(SceneObject& object);

}  // namespace host
