/*
 * Keeps a per-engine list of attached graphics: attaching appends to it and finds the object's
 * rectangle, detaching erases the entry.
 */
#include "host/Graphic.h"

#include "host/Engine.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"

namespace host {
namespace {
struct GraphicList {
  std::vector<Graphic*> all;
};
std::vector<Graphic*>& Graphics() {
  return Engine::Instance().State<GraphicList>().all;
}
}  // namespace

const std::vector<Graphic*>& Graphic::All() {
  return Graphics();
}

void Graphic::OnAttach() {
  Graphics().push_back(this);
  rect_ = &RectTransform::Of(GetObject());
}

void Graphic::OnDetach() {
  std::erase(Graphics(), this);
}

RectTransform& Graphic::GetRectTransform() const {
  // The cached rectangle may be gone or being destroyed; it is then looked up and cached anew.
  if (RectTransform* r = rect_.Get(); r != nullptr && !r->IsDestroying()) return *r;
  RectTransform& r = RectTransform::Of(GetObject());
  rect_ = &r;
  return r;
}

}  // namespace host
