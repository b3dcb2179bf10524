#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "host/Graphic.h"

namespace host {

// Where a text sits in its rectangle.
enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct UITextDef {
  std::string text{};
  float fontSize = 36.0f;  // canvas units: the height of a line
  Color color = Color::Black();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Labels let the pointer through by default, so a counter drawn over the board never eats a
  // tap; a text that must catch presses says so.
  bool raycastTarget = false;
};

// A line or block of UTF-8 text drawn in its rectangle (wrapped at its width by the renderer).
class UIText : public Graphic {
 public:
  explicit UIText(UITextDef def = {})
      : Graphic(def.color, def.raycastTarget),
        text_(std::move(def.text)),
        fontSize_(def.fontSize),
        alignment_(def.alignment) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }

 private:
  std::string text_;
  float fontSize_;
  TextAnchor alignment_;
};

}  // namespace host
