/*
 * Sizes canvases to the screen and keeps them in drawing order. A scale factor comes from the
 * screen and reference sizes, Size divides the screen by it, and PlaceRoot writes both into the
 * transform and rectangle. The list lives in the engine's state; attaching, detaching or changing
 * a sort order only marks the sorted copy stale, and InDrawOrder rebuilds it when next asked.
 */
#include "host/Canvas.h"

#include <algorithm>
#include <cmath>

#include "host/Engine.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/Screen.h"

namespace host {
namespace {
struct CanvasList {
  std::vector<Canvas*> all;  // creation order
  std::vector<Canvas*> drawOrder;
  bool drawOrderDirty = false;
};
CanvasList& Canvases() {
  return Engine::Instance().State<CanvasList>();
}
}  // namespace

float Canvas::ScaleFactorFor(const Vec2& screen, const Vec2& reference, float match) {
  if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
    return 1.0f;
  }
  // Log space keeps the blend symmetric: doubling one side and halving the other cancel out.
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  // With match 0.5, a screen twice the reference width and equal in height blends 1 and 0 to 0.5,
  // a factor of about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * Clamp01(match));
}

const std::vector<Canvas*>& Canvas::InDrawOrder() {
  CanvasList& canvases = Canvases();
  if (canvases.drawOrderDirty) {
    canvases.drawOrder = canvases.all;
    // Starting from creation order, a stable sort keeps canvases of equal order in that sequence.
    // A detached canvas stays in the sorted copy until the next call, so don't hold on to the
    // returned list.
    std::stable_sort(
        canvases.drawOrder.begin(), canvases.drawOrder.end(),
        [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    canvases.drawOrderDirty = false;
  }
  return canvases.drawOrder;
}

void Canvas::OnAttach() {
  Canvases().all.push_back(this);
  Canvases().drawOrderDirty = true;
  RectTransform::Of(GetObject()).driver_ = this;
}

void Canvas::OnDetach() {
  std::erase(Canvases().all, this);
  Canvases().drawOrderDirty = true;
  // Releases the rectangle only if this canvas still drives it, so another driver's claim
  // survives.
  if (auto* r = GetObject().GetComponent<RectTransform>(); r != nullptr && r->driver_ == this) {
    r->driver_ = nullptr;
  }
}

void Canvas::SetSortOrder(int order) {
  def_.sortOrder = order;
  Canvases().drawOrderDirty = true;
}

float Canvas::ScaleFactor() const {
  if (!def_.scaleWithScreenSize) return 1.0f;
  if (def_.expand) return ExpandFactorFor(Screen::Size(), def_.referenceResolution);
  return ScaleFactorFor(Screen::Size(), def_.referenceResolution, def_.matchWidthOrHeight);
}

float Canvas::ExpandFactorFor(const Vec2& screen, const Vec2& reference) {
  if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
    return 1.0f;
  }
  // A screen held the other way than the reference gets the reference turned with it: a phone
  // layout's sizes then read alike upright and in a wide window.
  Vec2 turned = reference;
  // For a 1080 x 1920 reference and a 2400 x 1080 screen, the turned reference gives ratios 1.25
  // and 1, so the factor is 1 and the canvas is 2400 x 1080 units.
  if ((screen.x > screen.y) != (reference.x > reference.y)) turned = Vec2(reference.y, reference.x);
  return std::min(screen.x / turned.x, screen.y / turned.y);
}

Vec2 Canvas::Size() const {
  // The factor functions return 1 for an empty screen or reference, which keeps this from dividing
  // by zero.
  return Screen::Size() / ScaleFactor();
}

RectTransform& Canvas::GetRectTransform() const {
  return RectTransform::Of(GetObject());
}

bool Canvas::IsRootCanvas() const {
  for (const SceneObject* o = GetObject().ParentObject(); o != nullptr; o = o->ParentObject()) {
    if (o->GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

void Canvas::PlaceRoot() const {
  const float scale = ScaleFactor();
  const Vec2 size = Size();
  Transform& t = GetTransform();
  t.SetPosition({Screen::Size() * 0.5f, 0.0f});
  t.SetRotation(IdentityQuat());
  t.SetLocalScale(Vec3(scale));
  RectTransform& r = GetRectTransform();
  // Written straight into the fields rather than derived from a parent. Both anchors coincide, so
  // sizeDelta is the full size, and the centred pivot puts the rectangle's origin mid-screen,
  // matching the position set above.
  r.def_.anchorMin = r.def_.anchorMax = Vec2(0.0f);
  r.def_.pivot = Vec2(0.5f);
  r.def_.sizeDelta = size;
  r.rect_ = Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  r.reference_ = Vec2(0.0f);
  const SceneObject* parent = GetObject().ParentObject();
  r.syncedParent_ = parent != nullptr ? parent->Handle() : ObjectHandle{};
}

}  // namespace host
