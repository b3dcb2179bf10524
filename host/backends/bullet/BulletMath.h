#pragma once

// Conversions between the engine's math types and Bullet's, for the Bullet backend's files.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "host/Math.h"

namespace host::bullet {

inline btVector3 Bt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion Bt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(const Vec3& p, const Quat& q) {
  return btTransform(Bt(q), Bt(p));
}

}  // namespace host::bullet
