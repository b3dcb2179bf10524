#include "host/Button.h"

#include "host/RectTransform.h"
#include "host/SceneObject.h"

namespace host {

void Button::OnAttach() {
  RectTransform::Of(GetObject());
}

RectTransform& Button::GetRectTransform() const {
  return RectTransform::Of(GetObject());
}

}  // namespace host
