/*
 * Keeps the attached buttons in a list held by the engine's state, and caches each button's
 * RectTransform.
 */
#include "host/Button.h"

#include "host/Engine.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"

namespace host {
namespace {
struct ButtonList {
  std::vector<Button*> all;
};
std::vector<Button*>& Buttons() {
  return Engine::Instance().State<ButtonList>().all;
}
}  // namespace

const std::vector<Button*>& Button::All() {
  return Buttons();
}

void Button::OnAttach() {
  Buttons().push_back(this);
  rect_ = &RectTransform::Of(GetObject());
}

void Button::OnDetach() {
  std::erase(Buttons(), this);
}

RectTransform& Button::GetRectTransform() const {
  // A cached transform that is gone or being destroyed is looked up again and the cache refreshed.
  if (RectTransform* r = rect_.Get(); r != nullptr && !r->IsDestroying()) return *r;
  RectTransform& r = RectTransform::Of(GetObject());
  rect_ = &r;
  return r;
}

}  // namespace host
