/*
 * Owns the scene objects and drives their behaviours from attachment through the frame phases to
 * deletion. Destroy only marks things and queues their handles; FlushDestroyed later runs the
 * closing callbacks and frees the memory. Deleted entries become null slots, so the indices stored
 * in objects and behaviours stay valid until Compact closes the gaps, which the walking_ count
 * holds off while a walk is running. User callbacks go through GuardedCall.
 */
#include "host/World.h"

#include <algorithm>

#include "host/Behaviour.h"
#include "host/Engine.h"
#include "host/Guard.h"

namespace host {

// Deletion asks Engine::Instance() for its scheduler, so the engine must still be usable when its
// world goes.
World::~World() { DestroyAllNow(); }

SceneObject& World::Create(std::string name, Transform* parent) {
  // A child joins its parent's scene, even when another scene is current.
  const int scene = parent != nullptr ? parent->GetObject().Scene() : currentScene_;
  auto owned = std::make_unique<SceneObject>(std::move(name), scene);
  SceneObject& object = *owned;
  // The object's own slot in objects_, which lets DeleteTree clear it without a search; Compact
  // renumbers it.
  object.worldIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent != nullptr) object.GetTransform().SetParent(parent, false);
  return object;
}

void World::Destroy(SceneObject& object) {
  if (object.destroying_) return;
  // Everything below goes too; mark it now so lookups skip it for the rest of the frame.
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->destroying_ = true;
    for (auto* child : o->children_) stack.push_back(child);
  }
  // Only the top of the tree is queued, since DeleteTree collects the rest. A handle is kept
  // rather than a pointer because the object may be gone by the time the queue is read.
  destroyObjects_.push_back(object.Handle());
}

void World::Destroy(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  destroyComponents_.push_back(component.Handle());
}

void World::MarkPersistent(SceneObject& object) {
  // Climbs to the root first, so a call on a child moves the whole tree it belongs to.
  SceneObject* root = &object;
  while (root->parent_ != nullptr) root = root->parent_;
  root->SetSceneRecursive(PERSISTENT_SCENE);
}

SceneObject* World::Find(const std::string& name) const {
  for (const auto& o : objects_) {
    // Slots can be null between a deletion and the next Compact, so the pointer is tested first.
    if (o && !o->destroying_ && o->name_ == name && o->ActiveInHierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<SceneObject*> World::Roots(int scene) const {
  std::vector<SceneObject*> roots;
  for (const auto& o : objects_) {
    if (o && o->parent_ == nullptr && o->scene_ == scene && !o->destroying_) roots.push_back(o.get());
  }
  return roots;
}

// ---- lifecycle ----

void World::OnAttached(Component& component) {
  GuardedCall("OnAttach", &component, [&] { component.OnAttach(); });
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (b == nullptr) return;
  b->worldIndex_ = behaviours_.size();
  behaviours_.push_back(b);
  // On an inactive object neither OnCreate nor OnEnable runs at this point, though OnAttach
  // already has.
  if (!component.GetObject().ActiveInHierarchy()) return;
  Awaken(*b);
  // Tested after Awaken because OnCreate may have disabled or destroyed the behaviour.
  if (b->enabled_ && !b->destroying_) Enable(*b);
}

void World::Awaken(Behaviour& b) {
  if (b.created_) return;
  // Set before the callback, so a nested call from within OnCreate cannot run it twice.
  b.created_ = true;
  GuardedCall("OnCreate", &b, [&] { b.OnCreate(); });
}

void World::Enable(Behaviour& b) {
  if (b.enabledCalled_ || b.IsDestroying()) return;
  // Pairs the callbacks: OnEnable is not repeated until Disable clears this, and OnDisable runs
  // only after an OnEnable.
  b.enabledCalled_ = true;
  GuardedCall("OnEnable", &b, [&] { b.OnEnable(); });
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    pendingStart_.push_back(&b);
  }
}

void World::Disable(Behaviour& b) {
  if (!b.enabledCalled_) return;
  b.enabledCalled_ = false;
  // Stopped before OnDisable runs. Invokes are not cancelled here; that happens only on deletion.
  Engine::Instance().GetScheduler().StopAll(&b);
  GuardedCall("OnDisable", &b, [&] { b.OnDisable(); });
}

void World::RunStarts() {
  // Starts may create objects whose own starts wait for the next call.
  std::vector<Behaviour*> batch;
  batch.swap(pendingStart_);
  for (Behaviour* b : batch) {
    if (b == nullptr) continue;
    // Cleared even if Start is skipped below, so a behaviour disabled before its Start is queued
    // again by its next Enable.
    b->startQueued_ = false;
    if (b->started_ || !b->IsActiveAndEnabled()) continue;
    b->started_ = true;
    GuardedCall("Start", b, [&] { b->Start(); });
  }
}

// Calls `method` on every started, active and enabled behaviour that existed when the walk
// began, in creation order.
#define PLUMVALE_WALK_BEHAVIOURS(NAME, CALL)                          \
  do {                                                                \
    ++walking_;                                                       \
    const size_t n = behaviours_.size();                              \
    for (size_t i = 0; i < n; ++i) {                                  \
      Behaviour* b = behaviours_[i];                                  \
      if (b == nullptr || !b->started_ || !b->IsActiveAndEnabled()) continue; \
      GuardedCall(NAME, b, [b] { b->CALL; });                         \
    }                                                                 \
    --walking_;                                                       \
  } while (false)

// The started_ test in the walk keeps these three callbacks from reaching a behaviour before its
// Start. The count is taken up front, so behaviours appended by a callback are left for the next
// walk.
void World::RunFixedUpdate() { PLUMVALE_WALK_BEHAVIOURS("FixedUpdate", FixedUpdate()); }
void World::RunUpdate() { PLUMVALE_WALK_BEHAVIOURS("Update", Update()); }
void World::RunLateUpdate() { PLUMVALE_WALK_BEHAVIOURS("LateUpdate", LateUpdate()); }

void World::BroadcastPause(bool paused) {
  ++walking_;
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // Asks only for created_, unlike the frame walks, so disabled and not yet started behaviours
    // hear of the pause too.
    if (b == nullptr || !b->created_ || b->IsDestroying()) continue;
    GuardedCall("OnApplicationPause", b, [b, paused] { b->OnApplicationPause(paused); });
  }
  --walking_;
}

void World::BroadcastQuit() {
  ++walking_;
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // As with a pause, being disabled does not keep a behaviour from this call.
    if (b == nullptr || !b->created_ || b->IsDestroying()) continue;
    GuardedCall("OnApplicationQuit", b, [b] { b->OnApplicationQuit(); });
  }
  --walking_;
}
#undef PLUMVALE_WALK_BEHAVIOURS

// ---- destruction ----

void World::FlushDestroyed() {
  // OnDestroy handlers may destroy more; keep going until nothing is left.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    std::vector<ObjectHandle> components;
    // Swapped out so that handlers can queue more without changing the list being read; the outer
    // loop picks those up.
    components.swap(destroyComponents_);
    for (const ObjectHandle h : components) {
      if (auto* c = static_cast<Component*>(Object::Resolve(h))) DeleteComponent(*c);
    }
    std::vector<ObjectHandle> objects;
    objects.swap(destroyObjects_);
    for (const ObjectHandle h : objects) {
      // A tree can be queued twice, as DestroySceneNow does; the null test skips a handle that no
      // longer resolves.
      if (auto* o = static_cast<SceneObject*>(Object::Resolve(h))) DeleteTree(*o);
    }
  }
  // Compact shifts slots, so a flush made from inside a walk leaves the nulls for a later one.
  if (needsCompact_ && walking_ == 0) Compact();
}

void World::DeleteComponent(Component& component) {
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (b != nullptr) {
    if (b->enabledCalled_) Disable(*b);
    // A behaviour that never had OnCreate gets no OnDestroy.
    if (b->created_) GuardedCall("OnDestroy", b, [b] { b->OnDestroy(); });
    // Repeated after Disable because OnDisable and OnDestroy may have started something new.
    Engine::Instance().GetScheduler().StopAll(b);
    Engine::Instance().GetScheduler().CancelInvokes(b);
    // Nulled rather than erased, so the other behaviours' worldIndex_ values still match their
    // slots.
    behaviours_[b->worldIndex_] = nullptr;
    std::replace(pendingStart_.begin(), pendingStart_.end(), b, static_cast<Behaviour*>(nullptr));
  }
  GuardedCall("OnDetach", &component, [&] { component.OnDetach(); });
  auto& list = component.object_->components_;
  // Erasing the owning pointer frees the component, so nothing may touch it after this.
  std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
  needsCompact_ = true;
}

void World::DeleteTree(SceneObject& root) {
  root.destroying_ = true;
  if (root.parent_ != nullptr) {
    std::erase(root.parent_->children_, &root);
    root.parent_ = nullptr;
  }
  std::vector<SceneObject*> tree;  // pre-order: parents before children
  tree.push_back(&root);
  // Goes by index because push_back may move the vector's storage. Children are appended behind
  // their parent, so the reverse walk at the end meets them first.
  for (size_t i = 0; i < tree.size(); ++i) {
    tree[i]->destroying_ = true;
    for (auto* child : tree[i]->children_) tree.push_back(child);
  }
  Scheduler& scheduler = Engine::Instance().GetScheduler();
  // Separate passes over the tree: every OnDisable comes before the first OnDestroy, and every
  // OnDestroy before the first OnDetach, while all the objects are still in memory.
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b != nullptr && b->enabledCalled_) {
        Disable(*b);
      }
    }
  }
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (b == nullptr) continue;
      if (b->created_) GuardedCall("OnDestroy", b, [b] { b->OnDestroy(); });
      scheduler.StopAll(b);
      scheduler.CancelInvokes(b);
      behaviours_[b->worldIndex_] = nullptr;
      if (b->startQueued_) {
        std::replace(pendingStart_.begin(), pendingStart_.end(), b, static_cast<Behaviour*>(nullptr));
      }
    }
  }
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      GuardedCall("OnDetach", c.get(), [&] { c->OnDetach(); });
    }
  }
  // Children first, so no object outlives its parent's memory while being deleted.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    SceneObject* o = *it;
    o->children_.clear();
    o->parent_ = nullptr;
    // Frees the object along with the components it owns, leaving a null slot.
    objects_[o->worldIndex_].reset();
  }
  needsCompact_ = true;
}

void World::Compact() {
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o; });
  // The order is kept and the indices follow: in {A, null, C}, C moves from 2 to 1.
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->worldIndex_ = i;
  std::erase(pendingStart_, nullptr);
  needsCompact_ = false;
}

void World::DestroySceneNow(int scene) {
  // Roots leaves out objects already marked, which is why the loop below looks for those.
  for (SceneObject* root : Roots(scene)) Destroy(*root);
  for (const auto& o : objects_) {  // roots already marked for destruction this frame
    if (o && o->parent_ == nullptr && o->scene_ == scene && o->destroying_) {
      destroyObjects_.push_back(o->Handle());
    }
  }
  FlushDestroyed();
}

void World::DestroyAllNow() {
  for (const auto& o : objects_) {
    if (o && o->parent_ == nullptr) {
      // Without this, Destroy would return early for a root that is already marked.
      o->destroying_ = false;  // re-mark below so every root is queued once
      Destroy(*o);
    }
  }
  FlushDestroyed();
  if (walking_ == 0) Compact();
}

// ---- shorthands ----

SceneObject& CreateObject(std::string name, Transform* parent) {
  return Engine::Instance().GetWorld().Create(std::move(name), parent);
}
void Destroy(SceneObject& object) { Engine::Instance().GetWorld().Destroy(object); }
void Destroy(Component& component) { Engine::Instance().GetWorld().Destroy(component); }
void DontDestroyOnLoad(SceneObject& object) { Engine::Instance().GetWorld().MarkPersistent(object); }

}  // namespace host
