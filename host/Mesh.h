#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Geometry.h"
#include "host/Math.h"

namespace host {

// Triangle mesh data: positions and normals per vertex, counter-clockwise triangles seen from
// outside. Shared between renderers and colliders by shared_ptr; never changed once built.
struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<uint32_t> indices;  // three per triangle
  std::vector<Vec4> colors;       // per vertex RGBA 0..1 (multi-colour items), or empty
  Bounds bounds;                  // of the positions, in mesh space

  void RecalculateBounds() {
    if (positions.empty()) {
      bounds = Bounds();
      return;
    }
    bounds = Bounds(positions.front(), Vec3(0.0f));
    for (const Vec3& p : positions) bounds.Encapsulate(p);
  }
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace host
