/*
 * Keeps a value inside a range and mirrors it in the anchors of two optional rectangles. Value and
 * range changes go through Set, which constrains, stores, redraws and then notifies. Direction and
 * rectangle changes only redraw, since the value stays the same.
 */
#include "host/Slider.h"

#include <algorithm>

#include "host/SceneObject.h"

namespace host {

Slider::Slider(const SliderDef& def)
    : min_(def.minValue),
      max_(def.maxValue),
      value_(0.0f),
      wholeNumbers_(def.wholeNumbers),
      direction_(def.direction) {
  // The range and rounding members are already initialised here, as Constrain needs.
  value_ = Constrain(def.value);
}

void Slider::OnAttach() {
  RectTransform::Of(GetObject());
}

// The ends may be given in either order: a range from 10 to 0 clamps to 0..10.
float Slider::Constrain(float value) const {
  float v = Clamp(value, std::min(min_, max_), std::max(min_, max_));
  if (wholeNumbers_) v = static_cast<float>(RoundToInt(v));
  return v;
}

void Slider::Set(float value, bool notify) {
  const float v = Constrain(value);
  const bool changed = v != value_;
  // Stored before the redraw and the event, so both see the new value.
  value_ = v;
  // Needed even for an unchanged value: 5 in 0..10 sits at 0.5, but at 0.25 once the maximum is
  // 20.
  UpdateVisuals();
  if (changed && notify) OnValueChanged.Invoke(v);
}

void Slider::SetValue(float value) {
  Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
  Set(value, false);
}

float Slider::NormalizedValue() const {
  // An empty range gives 0 instead of dividing by zero.
  return max_ == min_ ? 0.0f : Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float fraction) {
  SetValue(min_ + (max_ - min_) * fraction);
}

// Changing the range or the rounding re-constrains the value and tells listeners, as a changed
// value always does.
void Slider::SetMinValue(float min) {
  min_ = min;
  SetValue(value_);
}

void Slider::SetMaxValue(float max) {
  max_ = max;
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  SetValue(value_);
}

void Slider::SetDirection(SliderDirection direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const bool reversed =
      direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  const bool vertical =
      direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  // Right to left at 0.25 gives 0.75: the fill spans 0.75 to 1 and the handle sits at 0.75.
  const float at = reversed ? 1.0f - n : n;  // where the value sits along the axis
  if (RectTransform* fill = fill_.Get()) {
    const float from = reversed ? at : 0.0f;
    const float to = reversed ? 1.0f : at;
    fill->SetAnchors(vertical ? Vec2(0.0f, from) : Vec2(from, 0.0f),
                     vertical ? Vec2(1.0f, to) : Vec2(to, 1.0f));
  }
  if (RectTransform* handle = handle_.Get()) {
    handle->SetAnchors(vertical ? Vec2(0.0f, at) : Vec2(at, 0.0f),
                       vertical ? Vec2(1.0f, at) : Vec2(at, 1.0f));
  }
}

}  // namespace host
