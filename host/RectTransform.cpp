/*
 * Computes each rectangle from its parent's rectangle and its own anchors, pivot and size delta,
 * and shifts the object's local position when the reference point moves. Sync climbs to the
 * parents first and then updates this rectangle, while LayoutAll walks the whole list and updates
 * each rectangle once per pass. Both end in SyncUnder, which compares a fresh Compute result with
 * the cached reference and parent. Where the object carries a root canvas, the canvas does the
 * placing instead.
 */
#include "host/RectTransform.h"

#include <vector>

#include "host/Canvas.h"
#include "host/Engine.h"
#include "host/SceneObject.h"

namespace host {
namespace {
struct RectList {
  std::vector<RectTransform*> all;  // every attached rectangle, for the layout pass
  // Raised before each pass, so the first pass is 1 and cannot match a rectangle's initial stamp
  // of 0.
  uint64_t layoutPass = 0;
};
RectList& Rects() {
  return Engine::Instance().State<RectList>();
}
}  // namespace

RectTransform& RectTransform::Of(SceneObject& object) {
  if (auto* r = object.GetComponent<RectTransform>()) return *r;
  return object.AddComponent<RectTransform>();
}

const RectTransform* RectTransform::ParentRect() const {
  const SceneObject* parent = GetObject().ParentObject();
  if (parent == nullptr) return nullptr;
  // The kept lookup counts only while the parent is the same object and its rectangle is alive. A
  // parent without a rectangle is asked again on every call, so one added later is found.
  if (parent->Handle() == lookedUpParent_) {
    if (const RectTransform* p = parentRect_.Get(); p != nullptr && !p->IsDestroying()) return p;
  }
  RectTransform* p = parent->GetComponent<RectTransform>();
  lookedUpParent_ = parent->Handle();
  parentRect_ = p;
  return p;
}

// Reads the parent's cached `rect_` as it stands, so the parent must be synced first. Example in
// x: a parent from -100 with width 200, anchors 0.25 and 0.75, size delta 20 and pivot 0.25 give
// anchor points -50 and 50, size 120, a left edge at -30 and a reference of -25.
RectTransform::Frame RectTransform::Compute(const RectTransform* parent) const {
  // A parent that is no rectangle counts as a point at its origin.
  const Rect parentRect = parent != nullptr ? parent->rect_ : Rect{};
  const Vec2 aMin = parentRect.Min() + parentRect.Size() * def_.anchorMin;
  const Vec2 aMax = parentRect.Min() + parentRect.Size() * def_.anchorMax;
  const Vec2 size = aMax - aMin + def_.sizeDelta;
  const SceneObject* parentObject = GetObject().ParentObject();
  return Frame{Rect{-def_.pivot.x * size.x, -def_.pivot.y * size.y, size.x, size.y},
               aMin + (aMax - aMin) * def_.pivot,
               parentObject != nullptr ? parentObject->Handle() : ObjectHandle{}};
}

void RectTransform::OnDetach() {
  std::erase(Rects().all, this);
}

void RectTransform::LayoutAll() {
  RectList& rects = Rects();
  ++rects.layoutPass;
  // The list is in order of attachment, where a child may precede its parent; SyncInPass climbs
  // first, so the order does not matter.
  for (const RectTransform* r : rects.all) r->SyncInPass(rects.layoutPass);
}

void RectTransform::SyncInPass(uint64_t pass) const {
  // Siblings share a parent: the first one to climb updates it and the rest stop here.
  if (laidOutInPass_ == pass) return;
  laidOutInPass_ = pass;
  const RectTransform* parent = ParentRect();
  if (parent != nullptr) parent->SyncInPass(pass);
  SyncUnder(parent);
}

void RectTransform::OnAttach() {
  Rects().all.push_back(this);
  const RectTransform* parent = ParentRect();
  if (parent != nullptr) parent->Sync();
  // Stores the frame and the starting position together, because later updates shift the position
  // only by the difference from this reference. The object's previous local x and y are replaced;
  // z is kept.
  const Frame f = Compute(parent);
  rect_ = f.rect;
  reference_ = f.reference;
  syncedParent_ = f.parent;
  Transform& t = GetTransform();
  const Vec3 p = t.LocalPosition();
  t.SetLocalPosition({f.reference + def_.anchoredPosition, p.z});
}

void RectTransform::Sync() const {
  // The canvas sets this rectangle, so the climb ends here and nothing above it is synced.
  if (driver_ != nullptr && driver_->IsRootCanvas()) {
    driver_->PlaceRoot();
    return;
  }
  const RectTransform* parent = ParentRect();
  if (parent != nullptr) parent->Sync();
  SyncUnder(parent);
}

void RectTransform::SyncUnder(const RectTransform* parent) const {
  if (driver_ != nullptr && driver_->IsRootCanvas()) {
    driver_->PlaceRoot();
    return;
  }
  const Frame f = Compute(parent);
  // Same parent, moved reference point: carry the object along. After a re-parenting the
  // local position is kept as it is (the anchored position then reads against the new parent).
  if (f.parent == syncedParent_ && f.reference != reference_) {
    Transform& t = GetTransform();
    const Vec3 p = t.LocalPosition();
    // With the reference going from 10 to 25, a local x of 30 becomes 45 and the anchored position
    // stays 20.
    const Vec2 moved = Vec2(p) + (f.reference - reference_);
    t.SetLocalPosition({moved, p.z});
  }
  // Stored even when the position was not shifted, so that after a re-parenting the next shift is
  // measured from the new parent's reference.
  rect_ = f.rect;
  reference_ = f.reference;
  syncedParent_ = f.parent;
}

void RectTransform::SetAnchorMin(const Vec2& anchor) {
  SetAnchors(anchor, def_.anchorMax);
}
void RectTransform::SetAnchorMax(const Vec2& anchor) {
  SetAnchors(def_.anchorMin, anchor);
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  // Settles a pending re-parenting under the old anchors. Without it the second Sync would see a
  // new parent, keep the local position and fail to follow the new anchors.
  Sync();
  def_.anchorMin = min;
  def_.anchorMax = max;
  Sync();  // the reference point moved: the local position follows
}

void RectTransform::SetPivot(const Vec2& pivot) {
  // Needed before the change for the same reason as in SetAnchors: the pivot also moves the
  // reference point.
  Sync();
  def_.pivot = pivot;
  Sync();
}

void RectTransform::SetSizeDelta(const Vec2& sizeDelta) {
  // The reference point does not depend on the size delta, so the pivot stays where it is and one
  // Sync afterwards is enough.
  def_.sizeDelta = sizeDelta;
  Sync();
}

void RectTransform::SetSize(const Vec2& size) {
  Sync();
  // Needs the current `rect_`, hence the Sync above. The anchor span is kept and the delta takes
  // up the difference: width 120 with delta 20, set to 150, gives delta 50.
  SetSizeDelta(def_.sizeDelta + size - rect_.Size());
}

Vec2 RectTransform::AnchoredPosition() const {
  Sync();
  return Vec2(GetTransform().LocalPosition()) - reference_;
}

void RectTransform::SetAnchoredPosition(const Vec2& position) {
  Sync();
  Transform& t = GetTransform();
  t.SetLocalPosition({reference_ + position, t.LocalPosition().z});
}

Rect RectTransform::LocalRect() const {
  Sync();
  return rect_;
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  Sync();
  const Vec2 mn = rect_.Min();
  const Vec2 mx = rect_.Max();
  const Transform& t = GetTransform();
  return {t.TransformPoint({mn.x, mn.y, 0.0f}), t.TransformPoint({mn.x, mx.y, 0.0f}),
          t.TransformPoint({mx.x, mx.y, 0.0f}), t.TransformPoint({mx.x, mn.y, 0.0f})};
}

Rect RectTransform::ScreenRect() const {
  const auto corners = WorldCorners();
  Vec2 mn(corners[0]);
  Vec2 mx(corners[0]);
  // Checks all four corners, since under rotation any of them can be the extreme one.
  for (const Vec3& c : corners) {
    mn = glm::min(mn, Vec2(c));
    mx = glm::max(mx, Vec2(c));
  }
  return Rect::MinMax(mn, mx);
}

Vec3 RectTransform::TransformPoint(const Vec3& local) const {
  Sync();
  return GetTransform().TransformPoint(local);
}

Vec3 RectTransform::InverseTransformPoint(const Vec3& world) const {
  Sync();
  return GetTransform().InverseTransformPoint(world);
}

Canvas* RectTransform::GetCanvas() const {
  Canvas* found = nullptr;
  for (const SceneObject* o = &GetObject(); o != nullptr; o = o->ParentObject()) {
    // Overwrites earlier finds on the way up, so with nested canvases the outermost one is
    // returned.
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  }
  return found;
}

}  // namespace host
