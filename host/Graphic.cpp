#include "host/Graphic.h"

#include "host/RectTransform.h"
#include "host/SceneObject.h"

namespace host {

void Graphic::OnAttach() {
  RectTransform::Of(GetObject());
}

RectTransform& Graphic::GetRectTransform() const {
  return RectTransform::Of(GetObject());
}

}  // namespace host
