#pragma once

#include <vector>

#include "host/Behaviour.h"
#include "host/Color.h"
#include "host/Ref.h"

namespace host {

class RectTransform;

// Something a canvas draws in its object's rectangle: the common part of texts and images.
// A raycast target catches the pointer: a press on it reaches the button it belongs to (the
// nearest button on it or above it) and never the game below (UI::IsPointerOverUI).
class Graphic : public Behaviour {
 public:
  Color GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  RectTransform& GetRectTransform() const;

  // Every attached graphic, in creation order (the hit test walks them).
  static const std::vector<Graphic*>& All();

 protected:
  Graphic(const Color& color, bool raycastTarget) : color_(color), raycastTarget_(raycastTarget) {}
  void OnAttach() override;  // gives the object a rectangle when it has none
  void OnDetach() override;

 private:
  Color color_;
  bool raycastTarget_;
  mutable Ref<RectTransform> rect_;  // the object's rectangle, looked up once
};

}  // namespace host
