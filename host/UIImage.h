#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "host/Graphic.h"
#include "host/Math.h"

namespace host {

enum class ImageType : uint8_t {
  Simple,  // the whole sprite stretched over the rectangle
  Filled,  // only the part FillAmount uncovers, the way FillMethod sweeps
};

enum class FillMethod : uint8_t {
  Horizontal,  // origin 0: from the left edge, 1: from the right
  Vertical,    // origin 0: from the bottom edge, 1: from the top
  Radial360,   // a sweep about the centre; origin 0 bottom, 1 right, 2 top, 3 left
};

struct UIImageDef {
  std::string sprite{};  // a sprite name the renderer knows; empty: a plain rectangle
  Color color = Color::White();
  bool raycastTarget = true;  // panels block the pointer by default
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;    // 0..1
  int fillOrigin = 0;         // see FillMethod
  bool fillClockwise = true;  // radial sweeps only
};

// A sprite, tinted by its colour, drawn over its rectangle; filled images show a part of it
// (progress bars, timers).
class UIImage : public Graphic {
 public:
  explicit UIImage(UIImageDef def = {})
      : Graphic(def.color, def.raycastTarget),
        sprite_(std::move(def.sprite)),
        type_(def.type),
        fillMethod_(def.fillMethod),
        fillAmount_(Clamp01(def.fillAmount)),
        fillOrigin_(def.fillOrigin),
        fillClockwise_(def.fillClockwise) {}

  const std::string& SpriteName() const { return sprite_; }
  void SetSpriteName(std::string sprite) { sprite_ = std::move(sprite); }
  ImageType Type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }  // clamped to 0..1
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

 private:
  std::string sprite_;
  ImageType type_;
  FillMethod fillMethod_;
  float fillAmount_;
  int fillOrigin_;
  bool fillClockwise_;
};

}  // namespace host
