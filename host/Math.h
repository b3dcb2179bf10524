#pragma once

#include <cmath>
#include <cstdint>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace host {

// Vectors and rotations of the engine: GLM's, under our own names and a few helpers.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // w, x, y, z; identity is Quat(1, 0, 0, 0)
using Mat4 = glm::mat4;

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;

inline Quat IdentityQuat() {
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
inline Quat EulerDegrees(float x, float y, float z) {
  const Quat qx = glm::angleAxis(x * DEG2RAD, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(y * DEG2RAD, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(z * DEG2RAD, Vec3(0, 0, 1));
  return qy * qx * qz;
}
inline Quat EulerDegrees(const Vec3& e) {
  return EulerDegrees(e.x, e.y, e.z);
}

// Nearest integer with halves to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2), saturating at the int32
// bounds (a conversion beyond them is undefined); NaN gives 0.
inline int32_t RoundToInt(float value) {
  const double rounded = std::nearbyint(static_cast<double>(value));
  if (std::isnan(rounded)) return 0;
  if (rounded >= 2147483647.0) return INT32_MAX;
  if (rounded <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(rounded);
}

inline float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * t;
}

// Moves `current` toward `target` by at most `maxDelta`.
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

// Adds saturating at the int32 bounds (stored balances never overflow).
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

// Multiplies saturating at the int32 bounds.
inline int32_t SaturatingMultiply(int32_t a, int32_t b) {
  const int64_t product = static_cast<int64_t>(a) * b;
  if (product > INT32_MAX) return INT32_MAX;
  if (product < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(product);
}

}  // namespace host
