#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Color.h"
#include "host/Component.h"
#include "host/Geometry.h"
#include "host/Mesh.h"

namespace host {

struct MeshRendererDef {
  MeshPtr mesh;
  Color color = Color::White();  // "_BaseColor"
  bool visible = true;
};

// Draws a mesh at its object's transform with a lit material whose colours are set by property
// name ("_BaseColor" is the main one). The state lives here so game logic and tests read it;
// the desktop renderer draws it, the headless one does not.
class MeshRenderer : public Component {
 public:
  static constexpr std::string_view BASE_COLOR = "_BaseColor";

  explicit MeshRenderer(MeshRendererDef def = {});

  const MeshPtr& GetMesh() const { return mesh_; }
  void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

  void SetColor(const Color& color) { SetColor(BASE_COLOR, color); }
  // Setting a property that exists allocates nothing.
  void SetColor(std::string_view property, const Color& color);
  // White for a property never set (the material's default).
  Color GetColor(std::string_view property = BASE_COLOR) const;
  bool HasColor(std::string_view property) const;
  const std::vector<std::pair<std::string, Color>>& Colors() const { return colors_; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  // Visible, with a mesh, on an object active in the hierarchy.
  bool IsDrawn() const;

  // Bounds in mesh space: the mesh's own, or the override (a mesh bent far from where its
  // vertices lie keeps from being culled with a large box).
  Bounds LocalBounds() const;
  void SetLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }
  void ResetLocalBounds() { localBounds_.reset(); }
  // The local bounds carried through the object's transform: the world axis-aligned box around
  // the transformed box.
  Bounds WorldBounds() const;

 private:
  MeshPtr mesh_;
  std::vector<std::pair<std::string, Color>> colors_;
  std::optional<Bounds> localBounds_;
  bool visible_ = true;
};

}  // namespace host
