#include "host/Graphic.h"

#include "host/RectTransform.h"
#include "host/SceneObject.h"

namespace host {
namespace {
std::vector<Graphic*> g_graphics;
}  // namespace

const std::vector<Graphic*>& Graphic::All() {
  return g_graphics;
}

void Graphic::OnAttach() {
  g_graphics.push_back(this);
  rect_ = &RectTransform::Of(GetObject());
}

void Graphic::OnDetach() {
  std::erase(g_graphics, this);
}

RectTransform& Graphic::GetRectTransform() const {
  if (RectTransform* r = rect_.Get(); r != nullptr && !r->IsDestroying()) return *r;
  RectTransform& r = RectTransform::Of(GetObject());
  rect_ = &r;
  return r;
}

}  // namespace host
