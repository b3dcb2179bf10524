#include "host/CurvedWorld.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {
CurvedWorld* g_current = nullptr;
}  // namespace

Vec3 CurvedWorld::Bend(const CurvedWorldDef& def, const Vec3& flat, const Vec3& cameraPos) {
  if (!def.enabled) return flat;
  const float d = std::max(0.0f, std::abs(flat.z - cameraPos.z) - def.flatDistance);
  const float d2 = d * d;
  return Vec3(flat.x + 0.5f * def.sideCurvature * d2, flat.y - 0.5f * def.curvature * d2, flat.z);
}

CurvedWorld* CurvedWorld::Current() {
  return g_current;
}

void CurvedWorld::OnAttach() {
  g_current = this;
}

void CurvedWorld::OnDetach() {
  if (g_current == this) g_current = nullptr;
}

}  // namespace host
