/*
 * Keeps a mesh, a visibility flag and a short list of named colours, and answers whether the mesh
 * is drawn and what space it fills. The constructor seeds the base colour; later sets overwrite a
 * known name or append a new one, so each name occurs once. World bounds build on the local ones,
 * where an override wins over the mesh.
 */
#include "host/MeshRenderer.h"

#include <cmath>

#include "host/SceneObject.h"

namespace host {

MeshRenderer::MeshRenderer(MeshRendererDef def)
    : mesh_(std::move(def.mesh)), visible_(def.visible) {
  SetColor(BASE_COLOR, def.color);
}

void MeshRenderer::SetColor(std::string_view property, const Color& color) {
  for (auto& [name, value] : colors_) {
    if (name == property) {
      value = color;
      return;
    }
  }
  colors_.emplace_back(std::string(property), color);
}

Color MeshRenderer::GetColor(std::string_view property) const {
  for (const auto& [name, value] : colors_) {
    if (name == property) return value;
  }
  return Color::White();
}

bool MeshRenderer::HasColor(std::string_view property) const {
  for (const auto& entry : colors_) {
    if (entry.first == property) return true;
  }
  return false;
}

bool MeshRenderer::IsDrawn() const {
  return visible_ && mesh_ != nullptr && !IsDestroying() && GetObject().ActiveInHierarchy();
}

Bounds MeshRenderer::LocalBounds() const {
  if (localBounds_) return *localBounds_;
  return mesh_ ? mesh_->bounds : Bounds();
}

Bounds MeshRenderer::WorldBounds() const {
  const Bounds local = LocalBounds();
  const Mat4 m = GetTransform().LocalToWorld();
  // Centre moved by the full matrix, extents by the absolute linear part (Arvo's method).
  const Vec3 center = Vec3(m * Vec4(local.center, 1.0f));
  Vec3 extents(0.0f);
  for (int row = 0; row < 3; ++row) {
    // Absolute values keep terms of opposite sign from cancelling: extents (1, 1, 1) turned 45°
    // about z give x = 0.707 + 0.707, about 1.414.
    for (int col = 0; col < 3; ++col) extents[row] += std::abs(m[col][row]) * local.extents[col];
  }
  Bounds world;
  world.center = center;
  world.extents = extents;
  return world;
}

}  // namespace host
