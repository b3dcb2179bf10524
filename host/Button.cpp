#include "host/Button.h"

#include "host/RectTransform.h"
#include "host/SceneObject.h"

namespace host {
namespace {
std::vector<Button*> g_buttons;
}  // namespace

const std::vector<Button*>& Button::All() {
  return g_buttons;
}

void Button::OnAttach() {
  g_buttons.push_back(this);
  rect_ = &RectTransform::Of(GetObject());
}

void Button::OnDetach() {
  std::erase(g_buttons, this);
}

RectTransform& Button::GetRectTransform() const {
  if (RectTransform* r = rect_.Get(); r != nullptr && !r->IsDestroying()) return *r;
  RectTransform& r = RectTransform::Of(GetObject());
  rect_ = &r;
  return r;
}

}  // namespace host
