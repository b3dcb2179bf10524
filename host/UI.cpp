#include "host/UI.h"

#include <cmath>

#include "host/Button.h"
#include "host/Camera.h"
#include "host/Canvas.h"
#include "host/Engine.h"
#include "host/Graphic.h"
#include "host/Guard.h"
#include "host/Input.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"

namespace host {
namespace {

UIState& State() {
  return Engine::Instance().GetUI();
}

bool Usable(const Canvas& c) {
  return c.IsRootCanvas() && c.IsActiveAndEnabled();
}

// Whether the object catches the pointer at `screen`; sets `blocked` when a disabled canvas on
// it hides its whole subtree.
bool CatchesPointer(const SceneObject& object, const Vec2& screen, bool& blocked) {
  bool target = false;
  for (const auto& c : object.Components()) {
    if (c->IsDestroying()) continue;
    if (const auto* canvas = dynamic_cast<const Canvas*>(c.get())) {
      if (!canvas->Enabled()) {
        blocked = true;
        return false;
      }
    } else if (const auto* g = dynamic_cast<const Graphic*>(c.get())) {
      target = target || (g->Enabled() && g->RaycastTarget());
    } else if (const auto* b = dynamic_cast<const Button*>(c.get())) {
      target = target || b->Enabled();
    }
  }
  if (!target) return false;
  const auto* rect = object.GetComponent<RectTransform>();
  return rect != nullptr && UI::RectangleContainsScreenPoint(*rect, screen);
}

// Depth first in reverse drawing order (later siblings and children are drawn on top).
SceneObject* HitInTree(SceneObject& object, const Vec2& screen) {
  if (!object.ActiveSelf()) return nullptr;
  bool blocked = false;
  const bool here = CatchesPointer(object, screen, blocked);
  if (blocked) return nullptr;
  const auto& children = object.ChildObjects();
  for (size_t i = children.size(); i-- > 0;) {
    if (SceneObject* hit = HitInTree(*children[i], screen)) return hit;
  }
  return here ? &object : nullptr;
}

void LayoutTree(const SceneObject& object) {
  if (const auto* rect = object.GetComponent<RectTransform>()) rect->Sync();
  for (const SceneObject* child : object.ChildObjects()) LayoutTree(*child);
}

// The nearest enabled button on the object or above it, within its canvas.
Button* ButtonAbove(SceneObject* object) {
  for (SceneObject* o = object; o != nullptr; o = o->ParentObject()) {
    if (auto* b = o->GetComponent<Button>(); b != nullptr && b->IsActiveAndEnabled()) return b;
  }
  return nullptr;
}

// The point where the line of sight through a screen point meets the rectangle's plane.
std::optional<Vec3> OnPlane(const RectTransform& rect, const Vec2& screen, const Camera* camera) {
  const Transform& t = rect.GetTransform();
  rect.Sync();
  const Vec3 normal = t.Rotation() * Vec3(0.0f, 0.0f, 1.0f);
  Ray ray{Vec3(screen, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};  // canvas space: straight into the screen
  if (camera != nullptr) ray = camera->ScreenPointToRay(screen);
  const float facing = glm::dot(normal, ray.direction);
  if (std::abs(facing) < 1e-6f) return std::nullopt;
  // A line, not a half line: over a canvas, points in front of and behind z = 0 both count.
  const float along = glm::dot(normal, t.Position() - ray.origin) / facing;
  return ray.GetPoint(along);
}

}  // namespace

// ---- UI ----

bool UI::IsPointerOverUI() {
  return State().PointerOverUI();
}

SceneObject* UI::ObjectAt(const Vec2& screen) {
  return State().Raycast(screen);
}

std::optional<Vec3> UI::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                           const Vec2& screen,
                                                           const Camera* camera) {
  return OnPlane(rect, screen, camera);
}

std::optional<Vec2> UI::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                           const Vec2& screen,
                                                           const Camera* camera) {
  const auto world = OnPlane(rect, screen, camera);
  if (!world) return std::nullopt;
  return Vec2(rect.InverseTransformPoint(*world));
}

bool UI::RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screen,
                                      const Camera* camera) {
  const auto local = ScreenPointToLocalPointInRectangle(rect, screen, camera);
  return local && rect.LocalRect().Contains(*local);
}

Vec2 UI::WorldToScreenPoint(const Camera* camera, const Vec3& world) {
  return camera != nullptr ? Vec2(camera->WorldToScreenPoint(world)) : Vec2(world);
}

void UI::ForceLayout() {
  State().Layout();
}

// ---- UIState ----

void UIState::Layout() const {
  for (const Canvas* c : Canvas::InDrawOrder()) {
    if (Usable(*c)) LayoutTree(c->GetObject());
  }
}

SceneObject* UIState::Raycast(const Vec2& screen) const {
  const auto& canvases = Canvas::InDrawOrder();
  for (size_t i = canvases.size(); i-- > 0;) {
    if (!Usable(*canvases[i])) continue;
    if (SceneObject* hit = HitInTree(canvases[i]->GetObject(), screen)) return hit;
  }
  return nullptr;
}

void UIState::SetPressed(Button* button) {
  if (Button* old = pressed_.Get()) old->pressed_ = false;
  pressed_ = button;
}

void UIState::Update(const InputState& input) {
  Layout();
  SceneObject* hit = Raycast(input.PointerPosition());
  overUI_ = hit != nullptr;
  Button* under = hit != nullptr ? ButtonAbove(hit) : nullptr;

  if (input.PointerDown()) SetPressed(under != nullptr && under->Interactable() ? under : nullptr);
  Button* pressed = pressed_.Get();
  if (pressed == nullptr) return;
  if (!pressed->IsActiveAndEnabled()) {  // hidden or switched off while held: no click
    SetPressed(nullptr);
    return;
  }
  pressed->pressed_ = input.PointerHeld() && under == pressed;
  if (!input.PointerUp()) return;
  const bool click = under == pressed && pressed->Interactable();
  SetPressed(nullptr);
  if (click) GuardedCall("OnClick", pressed, [pressed] { pressed->OnClick.Invoke(); });
}

}  // namespace host
