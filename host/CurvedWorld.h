#pragma once

#include "host/Component.h"
#include "host/Math.h"

namespace host {

struct CurvedWorldDef {
  // Bend along world z, the axis the map's road and camera run on. Past `flatDistance`, a
  // point d world units ahead of (or behind) the camera drops by curvature/2 · d² and moves
  // sideways (+x) by sideCurvature/2 · d²: a parabola that bends away like a small planet.
  float curvature = 0.004f;    // 1/world units (about 1/radius of the bend)
  float sideCurvature = 0.0f;  // 1/world units; 0: no sideways bend
  float flatDistance = 0.0f;   // world units along z around the camera left flat
  bool enabled = true;
};

// The curved-world bend: the renderer moves every vertex through BentPosition in its vertex
// stage, and game logic uses the same mapping to place tap targets and effects where things
// are drawn. The last CurvedWorld attached is the one the renderer uses (Current()).
class CurvedWorld : public Component {
 public:
  explicit CurvedWorld(CurvedWorldDef def = {}) : def_(def) {}

  const CurvedWorldDef& Settings() const { return def_; }
  void SetSettings(const CurvedWorldDef& def) { def_ = def; }

  // Where a point at flat world position `flat` is drawn when the camera is at `cameraPos`.
  Vec3 BentPosition(const Vec3& flat, const Vec3& cameraPos) const {
    return Bend(def_, flat, cameraPos);
  }
  // The mapping itself, for the vertex stage and for tools.
  static Vec3 Bend(const CurvedWorldDef& def, const Vec3& flat, const Vec3& cameraPos);

  // The bend in use, or null.
  static CurvedWorld* Current();

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  CurvedWorldDef def_;
};

}  // namespace host
