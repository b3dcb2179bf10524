#pragma once

#include "host/Math.h"

namespace host {

// An axis-aligned rectangle in a plane: screen pixels or a user-interface object's local units.
struct Rect {
  float x = 0.0f;  // left edge
  float y = 0.0f;  // bottom edge
  float width = 0.0f;
  float height = 0.0f;

  static Rect MinMax(const Vec2& min, const Vec2& max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Left and bottom edges are inside, right and top edges outside, so two rectangles that share
  // an edge never both contain a point on it.
  bool Contains(const Vec2& p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }

  bool operator==(const Rect&) const = default;
};

}  // namespace host
