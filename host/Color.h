#pragma once

namespace host {

// A colour as red, green, blue and opacity, each 0..1 (linear values as authored; the renderer
// decides how they reach the screen).
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  bool operator==(const Color&) const = default;
};

}  // namespace host
