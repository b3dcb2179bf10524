#include "host/UI.h"

#include <algorithm>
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

// The point where the line of sight through a screen point meets the rectangle's plane, with
// the rectangle as it was last laid out.
std::optional<Vec3> OnPlane(const RectTransform& rect, const Vec2& screen, const Camera* camera) {
  const Transform& t = rect.GetTransform();
  const Vec3 normal = t.Rotation() * Vec3(0.0f, 0.0f, 1.0f);
  Ray ray{Vec3(screen, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};  // canvas space: straight into the screen
  if (camera != nullptr) ray = camera->ScreenPointToRay(screen);
  const float facing = glm::dot(normal, ray.direction);
  if (std::abs(facing) < 1e-6f) return std::nullopt;
  // A line, not a half line: over a canvas, points in front of and behind z = 0 both count.
  const float along = glm::dot(normal, t.Position() - ray.origin) / facing;
  return ray.GetPoint(along);
}

// Whether the laid-out rectangle covers the screen point.
bool Covers(const RectTransform& rect, const Vec2& screen) {
  const auto world = OnPlane(rect, screen, nullptr);
  return world &&
         rect.LaidOutRect().Contains(Vec2(rect.GetTransform().InverseTransformPoint(*world)));
}

// The root canvas that shows the object, or null when none does: no canvas above it, or one
// on the way up is switched off, or the root canvas is not in use.
const Canvas* ShowingCanvas(const SceneObject& object) {
  const Canvas* root = nullptr;
  for (const SceneObject* o = &object; o != nullptr; o = o->ParentObject()) {
    if (const auto* c = o->GetComponent<Canvas>()) {
      if (!c->Enabled()) return nullptr;
      root = c;
    }
  }
  return root != nullptr && root->IsShown() ? root : nullptr;
}

int Depth(const SceneObject& object) {
  int depth = 0;
  for (const SceneObject* o = object.ParentObject(); o != nullptr; o = o->ParentObject()) ++depth;
  return depth;
}

// Whether `a` is drawn after `b` in their common tree: depth first, a parent before its
// children, siblings in order. Two different objects only.
bool DrawnAfter(const SceneObject& a, const SceneObject& b) {
  const SceneObject* x = &a;
  const SceneObject* y = &b;
  int dx = Depth(a);
  int dy = Depth(b);
  for (; dx > dy; --dx) {
    x = x->ParentObject();
    if (x == &b) return true;  // a is below b
  }
  for (; dy > dx; --dy) {
    y = y->ParentObject();
    if (y == &a) return false;  // b is below a
  }
  while (x->ParentObject() != y->ParentObject()) {
    x = x->ParentObject();
    y = y->ParentObject();
  }
  return x->GetTransform().SiblingIndex() > y->GetTransform().SiblingIndex();
}

size_t DrawIndex(const Canvas* canvas) {
  const auto& order = Canvas::InDrawOrder();
  return static_cast<size_t>(std::find(order.begin(), order.end(), canvas) - order.begin());
}

// Keeps the top-most of the hits seen so far.
struct TopHit {
  SceneObject* object = nullptr;
  const Canvas* canvas = nullptr;

  void Consider(const Behaviour& target, const RectTransform& rect, const Vec2& screen) {
    SceneObject& o = target.GetObject();
    if (&o == object || !target.Enabled() || target.IsDestroying()) return;
    if (!Covers(rect, screen) || !o.ActiveInHierarchy()) return;
    const Canvas* c = ShowingCanvas(o);
    if (c == nullptr) return;
    if (object != nullptr) {
      const bool above = c != canvas ? DrawIndex(c) > DrawIndex(canvas) : DrawnAfter(o, *object);
      if (!above) return;
    }
    object = &o;
    canvas = c;
  }
};

// The nearest enabled button on the object or above it.
Button* ButtonAbove(SceneObject* object) {
  for (SceneObject* o = object; o != nullptr; o = o->ParentObject()) {
    if (auto* b = o->GetComponent<Button>(); b != nullptr && b->IsActiveAndEnabled()) return b;
  }
  return nullptr;
}

}  // namespace

// ---- UI ----

bool UI::IsPointerOverUI() {
  return State().PointerOverUI();
}

SceneObject* UI::ObjectAt(const Vec2& screen) {
  State().Layout();
  return State().Raycast(screen);
}

std::optional<Vec3> UI::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                           const Vec2& screen,
                                                           const Camera* camera) {
  rect.Sync();
  return OnPlane(rect, screen, camera);
}

std::optional<Vec2> UI::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                           const Vec2& screen,
                                                           const Camera* camera) {
  const auto world = ScreenPointToWorldPointInRectangle(rect, screen, camera);
  if (!world) return std::nullopt;
  return Vec2(rect.GetTransform().InverseTransformPoint(*world));
}

bool UI::RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screen,
                                      const Camera* camera) {
  const auto local = ScreenPointToLocalPointInRectangle(rect, screen, camera);
  return local && rect.LocalRect().Contains(*local);
}

Vec2 UI::WorldToScreenPoint(const Camera* camera, const Vec3& world) {
  return camera != nullptr ? Vec2(camera->WorldToScreenPoint(world)) : Vec2(world);
}

Vec3 UI::WorldToCanvasPosition(const Camera* camera, const RectTransform* canvas,
                               const Vec3& world) {
  const Vec2 screen = WorldToScreenPoint(camera, world);
  if (canvas == nullptr) return Vec3(screen, 0.0f);
  // A screen-space canvas is seen by no camera of its own.
  const std::optional<Vec2> local = ScreenPointToLocalPointInRectangle(*canvas, screen, nullptr);
  if (!local) return Vec3(screen, 0.0f);
  return canvas->TransformPoint(Vec3(*local, 0.0f));
}

void UI::ForceLayout() {
  State().Layout();
}

// ---- UIState ----

void UIState::Layout() const {
  RectTransform::LayoutAll();
}

// Walks the flat lists of targets (a hit test costs one rectangle test per target, no tree
// walk); only the few hits are ordered.
SceneObject* UIState::Raycast(const Vec2& screen) const {
  TopHit top;
  for (const Graphic* g : Graphic::All()) {
    if (g->RaycastTarget()) top.Consider(*g, g->GetRectTransform(), screen);
  }
  for (const Button* b : Button::All()) top.Consider(*b, b->GetRectTransform(), screen);
  return top.object;
}

void UIState::SetPressed(Button* button) {
  if (Button* old = pressed_.Get()) old->pressed_ = false;
  pressed_ = button;
}

void UIState::Update(const InputState& input) {
  Layout();
  // A touch screen has no hover: with the pointer up, nothing is pressed or under it.
  if (!input.PointerDown() && !input.PointerHeld() && !input.PointerUp()) {
    overUI_ = false;
    SetPressed(nullptr);
    return;
  }
  const Vec2 at = input.PointerPosition();
  if (input.PointerDown()) {
    SceneObject* hit = Raycast(at);
    overUI_ = hit != nullptr;
    Button* under = hit != nullptr ? ButtonAbove(hit) : nullptr;
    SetPressed(under != nullptr && under->Interactable() ? under : nullptr);
  }
  Button* pressed = pressed_.Get();
  if (pressed == nullptr) return;
  if (!pressed->IsActiveAndEnabled()) {  // hidden or switched off while held: no click
    SetPressed(nullptr);
    return;
  }
  if (input.PointerUp()) {
    SceneObject* hit = Raycast(at);  // what appeared over the button meanwhile still blocks it
    const bool click = hit != nullptr && ButtonAbove(hit) == pressed && pressed->Interactable();
    SetPressed(nullptr);
    if (click) GuardedCall("OnClick", pressed, [pressed] { pressed->OnClick.Invoke(); });
    return;
  }
  // While held, only the pressed look changes: one rectangle test, not a full hit test.
  pressed->pressed_ = Covers(pressed->GetRectTransform(), at);
}

}  // namespace host
