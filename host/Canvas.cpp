#include "host/Canvas.h"

#include <algorithm>
#include <cmath>

#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/Screen.h"

namespace host {
namespace {
std::vector<Canvas*> g_canvases;  // creation order
std::vector<Canvas*> g_drawOrder;
bool g_drawOrderDirty = false;
}  // namespace

float Canvas::ScaleFactorFor(const Vec2& screen, const Vec2& reference, float match) {
  if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
    return 1.0f;
  }
  // Log space keeps the blend symmetric: doubling one side and halving the other cancel out.
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * Clamp01(match));
}

const std::vector<Canvas*>& Canvas::InDrawOrder() {
  if (g_drawOrderDirty) {
    g_drawOrder = g_canvases;
    std::stable_sort(g_drawOrder.begin(), g_drawOrder.end(), [](const Canvas* a, const Canvas* b) {
      return a->SortOrder() < b->SortOrder();
    });
    g_drawOrderDirty = false;
  }
  return g_drawOrder;
}

void Canvas::OnAttach() {
  g_canvases.push_back(this);
  g_drawOrderDirty = true;
  RectTransform::Of(GetObject()).driver_ = this;
}

void Canvas::OnDetach() {
  std::erase(g_canvases, this);
  g_drawOrderDirty = true;
  if (auto* r = GetObject().GetComponent<RectTransform>(); r != nullptr && r->driver_ == this) {
    r->driver_ = nullptr;
  }
}

void Canvas::SetSortOrder(int order) {
  def_.sortOrder = order;
  g_drawOrderDirty = true;
}

float Canvas::ScaleFactor() const {
  if (!def_.scaleWithScreenSize) return 1.0f;
  return ScaleFactorFor(Screen::Size(), def_.referenceResolution, def_.matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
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
  r.def_.anchorMin = r.def_.anchorMax = Vec2(0.0f);
  r.def_.pivot = Vec2(0.5f);
  r.def_.sizeDelta = size;
  r.rect_ = Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  r.reference_ = Vec2(0.0f);
  const SceneObject* parent = GetObject().ParentObject();
  r.syncedParent_ = parent != nullptr ? parent->Handle() : ObjectHandle{};
}

}  // namespace host
