/*
 * Bends flat world positions by their distance along z from the camera, and tracks which attached
 * instance is in use.
 */
#include "host/CurvedWorld.h"

#include <algorithm>
#include <cmath>

#include "host/Engine.h"

namespace host {
namespace {
// The curved world in use: the last one attached.
struct CurrentCurvedWorld {
  CurvedWorld* world = nullptr;
};
CurvedWorld*& InUse() {
  return Engine::Instance().State<CurrentCurvedWorld>().world;
}
}  // namespace

Vec3 CurvedWorld::Bend(const CurvedWorldDef& def, const Vec3& flat, const Vec3& cameraPos) {
  if (!def.enabled) return flat;
  // With curvature 0.004 and flatDistance 10, a point 60 units away has d = 50 and drops 5 units.
  const float d = std::max(0.0f, std::abs(flat.z - cameraPos.z) - def.flatDistance);
  const float d2 = d * d;
  return Vec3(flat.x + 0.5f * def.sideCurvature * d2, flat.y - 0.5f * def.curvature * d2, flat.z);
}

CurvedWorld* CurvedWorld::Current() {
  return InUse();
}

void CurvedWorld::OnAttach() {
  InUse() = this;
}

void CurvedWorld::OnDetach() {
  // Detaching an older instance must not clear a newer one.
  if (InUse() == this) InUse() = nullptr;
}

}  // namespace host
