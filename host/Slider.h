#pragma once

#include <cstdint>

#include "host/Behaviour.h"
#include "host/Event.h"
#include "host/RectTransform.h"
#include "host/Ref.h"

namespace host {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

struct SliderDef {
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  bool wholeNumbers = false;  // values are rounded to integers (halves to even)
  SliderDirection direction = SliderDirection::LeftToRight;
};

// A value between a minimum and a maximum, shown by a fill rectangle that covers that part of
// its parent (and a handle placed at it). The game drives it; the pointer does not.
class Slider : public Behaviour {
 public:
  explicit Slider(const SliderDef& def = {});

  // Raised with the new value when SetValue changes it.
  Event<float> OnValueChanged;

  float Value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;  // 0..1 between the minimum and the maximum
  void SetNormalizedValue(float fraction);
  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  void SetMinValue(float min);
  void SetMaxValue(float max);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection direction);

  // The rectangles the value moves: the fill's anchors span the filled part of its parent, the
  // handle's anchors sit at the value. Either may be null.
  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);
  RectTransform* FillRect() const { return fill_.Get(); }
  RectTransform* HandleRect() const { return handle_.Get(); }

 protected:
  void OnAttach() override;  // gives the object a rectangle when it has none

 private:
  float Constrain(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();

  float min_;
  float max_;
  float value_;
  bool wholeNumbers_;
  SliderDirection direction_;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
};

}  // namespace host
