#pragma once

#include "host/Color.h"
#include "host/Component.h"

namespace host {

struct OutlineDef {
  Color color = Color::White();
  float width = 5.0f;  // screen pixels at 1080 pixels of screen width
  bool enabled = true;
};

// An outline drawn around the whole mesh of its object (the renderers on it and below it), in
// a colour and width; switched on and off by the game (grabbed or highlighted items). The
// desktop renderer draws it; headless, it is state only.
class Outline : public Component {
 public:
  explicit Outline(OutlineDef def = {}) : def_(def) {}

  const Color& GetColor() const { return def_.color; }
  void SetColor(const Color& color) { def_.color = color; }
  float Width() const { return def_.width; }
  void SetWidth(float width) { def_.width = width < 0.0f ? 0.0f : width; }
  bool Enabled() const { return def_.enabled; }
  void SetEnabled(bool enabled) { def_.enabled = enabled; }

 private:
  OutlineDef def_;
};

}  // namespace host
