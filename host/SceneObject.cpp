/*
 * Implements the object hierarchy: poses stored relative to the parent, and active state passed
 * down the tree. World values are computed on demand by recursing through the parents, and world
 * setters convert back to local values before storing them. Writes report to physics when the
 * transform's count of simulated parts is not zero, so SetParent must move that count between
 * ancestor chains along with the links. It also carries the scene handle and any change of active
 * state to the whole subtree.
 */
#include "host/SceneObject.h"

#include <algorithm>

#include "host/Behaviour.h"
#include "host/Check.h"
#include "host/Engine.h"
#include "host/PhysicsWorld.h"
#include "host/World.h"

namespace host {

// ---- Transform ----

Vec3 Transform::Position() const {
  const SceneObject* parent = owner_.parent_;
  if (parent == nullptr) return localPosition_;
  return parent->transform_.TransformPoint(localPosition_);
}

Quat Transform::Rotation() const {
  const SceneObject* parent = owner_.parent_;
  if (parent == nullptr) return localRotation_;
  return parent->transform_.Rotation() * localRotation_;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// object sits under a parent with uneven scale.
Vec3 Transform::LossyScale() const {
  const SceneObject* parent = owner_.parent_;
  if (parent == nullptr) return localScale_;
  return parent->transform_.LossyScale() * localScale_;
}

void Transform::SetPosition(const Vec3& world) {
  const SceneObject* parent = owner_.parent_;
  localPosition_ = parent == nullptr ? world : parent->transform_.InverseTransformPoint(world);
  Written();
}

void Transform::SetRotation(const Quat& world) {
  const SceneObject* parent = owner_.parent_;
  const Quat q = glm::normalize(world);
  // The parent's inverse goes on the left because Rotation() computes parent * local, and parent *
  // inverse(parent) * q gives q back.
  localRotation_ = parent == nullptr ? q : glm::inverse(parent->transform_.Rotation()) * q;
  Written();
}

void Transform::TellPhysics() {
  Engine::Instance().GetPhysics().Written(*this);
}

void Transform::CountSimulated(int32_t delta) {
  if (delta == 0) return;
  // A count can only be too high, never too low: a tree being deleted is cut from its parent
  // before its components leave, so the parent keeps counting them (and passes on a few writes
  // for nothing). Never below zero, whatever happens.
  for (SceneObject* o = &owner_; o != nullptr; o = o->parent_) {
    uint32_t& count = o->transform_.simulated_;
    // A negative delta is converted to unsigned and wraps, which still subtracts correctly: 5 with
    // -3 gives 2. Only a delta larger than the count needs the clamp: 1 with -3 gives 0.
    count = delta < 0 && count < static_cast<uint32_t>(-delta) ? 0 : count + delta;
  }
}

// Applies scale, then rotation, then translation, and repeats this in each parent up to the root.
// With position (5,0,0), scale 2 and no rotation, the local point (1,0,0) becomes (7,0,0).
Vec3 Transform::TransformPoint(const Vec3& local) const {
  const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  const SceneObject* parent = owner_.parent_;
  return parent == nullptr ? inParent : parent->transform_.TransformPoint(inParent);
}

// Undoes TransformPoint in reverse order: the outermost parent first, then at each level
// translation, rotation and scale. An axis with scale 0 has no inverse and yields 0 instead of a
// division by zero.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  const SceneObject* parent = owner_.parent_;
  const Vec3 inParent = parent == nullptr ? world : parent->transform_.InverseTransformPoint(world);
  const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
  return Vec3(safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
              safeDiv(unrotated.z, localScale_.z));
}

Mat4 Transform::LocalToWorld() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  const SceneObject* parent = owner_.parent_;
  return parent == nullptr ? local : parent->transform_.LocalToWorld() * local;
}

Transform* Transform::Parent() const {
  return owner_.parent_ == nullptr ? nullptr : &owner_.parent_->transform_;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  SceneObject* newParent = parent == nullptr ? nullptr : &parent->owner_;
  if (newParent == owner_.parent_) return;
  // Walks up from the new parent; meeting this object there would close a loop, and every walk
  // along parent_ would then never end.
  for (const SceneObject* p = newParent; p != nullptr; p = p->parent_) {
    if (!PLUMVALE_CHECK(p != &owner_, "an object cannot become its own descendant")) return;
  }
  // The world pose, active state and count are read while the old parent is still linked, since
  // the first two depend on that chain.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  const bool wasActive = owner_.ActiveInHierarchy();
  const uint32_t simulated = simulated_;
  if (owner_.parent_ != nullptr) {
    // Taken from the old ancestors before the link is cut and added to the new ones after it is
    // made. This transform's own count stays the same, as the walk starts at the parent.
    owner_.parent_->transform_.CountSimulated(-static_cast<int32_t>(simulated));
    std::erase(owner_.parent_->children_, &owner_);
  }
  owner_.parent_ = newParent;
  if (newParent != nullptr) {
    newParent->children_.push_back(&owner_);
    newParent->transform_.CountSimulated(static_cast<int32_t>(simulated));
    if (owner_.scene_ != newParent->scene_) owner_.SetSceneRecursive(newParent->scene_);
  }
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // World scale 2 under a parent of scale 4 gives local scale 0.5; a parent axis of 0 gives 0.
    const Vec3 parentScale = newParent == nullptr ? Vec3(1.0f) : newParent->transform_.LossyScale();
    auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    localScale_ = Vec3(safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z));
  }
  // Covers the scale assigned directly above, and the case without keepWorld, where the local
  // values stay but the world pose changes with the parent.
  Written();
  const bool isActive = owner_.ActiveInHierarchy();
  // Runs last, so callbacks find the links, scene and pose already settled.
  if (wasActive != isActive) owner_.PropagateActive(isActive);
}

const std::vector<SceneObject*>& Transform::Children() const {
  return owner_.children_;
}

Transform& Transform::GetChild(size_t index) const {
  // An index out of range throws std::out_of_range.
  return owner_.children_.at(index)->transform_;
}

int Transform::SiblingIndex() const {
  if (owner_.parent_ == nullptr) return 0;
  const auto& siblings = owner_.parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), &owner_) - siblings.begin());
}

// ---- SceneObject ----

SceneObject::SceneObject(std::string name, int scene) : name_(std::move(name)), scene_(scene) {}

// Frees the components, which are owned through unique_ptr, but not the children, which are plain
// pointers.
SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive ancestor only the flag changes, as nothing below becomes active or inactive
  // in the hierarchy.
  const bool parentActive = parent_ == nullptr || parent_->ActiveInHierarchy();
  activeSelf_ = active;
  if (parentActive && !destroying_) PropagateActive(active);
}

void SceneObject::PropagateActive(bool active) {
  // Components first, then children, as the hierarchy reads top-down.
  for (size_t i = 0; i < components_.size(); ++i) {
    // Indexed loops, here and below, because a callback may add components or children and so
    // invalidate iterators.
    Component* c = components_[i].get();
    if (!c->destroying_) c->OnActiveChanged(active);
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    SceneObject* child = children_[i];
    // A child switched off by its own flag stays inactive either way, so its subtree has no change
    // to hear about.
    if (child->activeSelf_) child->PropagateActive(active);
  }
}

void SceneObject::SetSceneRecursive(int scene) {
  scene_ = scene;
  for (auto* child : children_) child->SetSceneRecursive(scene);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  // Set before OnAttached, so the component can already reach its object there.
  component->object_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  Engine::Instance().GetWorld().OnAttached(c);
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
  for (auto* child : children_) {
    if (child->name_ == name) return child;
    // Each child's subtree is searched before the next sibling, so a match nested under the first
    // child wins over a direct second child of that name.
    if (auto* found = child->FindChild(name)) return found;
  }
  return nullptr;
}

bool Component::IsDestroying() const {
  return destroying_ || object_->IsDestroying();
}

}  // namespace host
