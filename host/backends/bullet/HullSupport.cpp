#include "host/backends/bullet/HullSupport.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace host::bullet {
namespace {

constexpr int LANES = 8;  // of the packed scan; the packed points are padded to a multiple

}  // namespace

int MaxDotIndex(const btVector3* points, int count, const btVector3& direction) {
  const btScalar dx = direction.x(), dy = direction.y(), dz = direction.z();
  // Lanes of four: lane k takes the points k, k + 4, ..., each keeping its greatest dot
  // product and the first point with it; a comparison mask picks both values, no branch.
  btScalar best[4] = {-SIMD_INFINITY, -SIMD_INFINITY, -SIMD_INFINITY, -SIMD_INFINITY};
  int at[4] = {-1, -1, -1, -1};
  int i = 0;
#if defined(__SSE2__)
  if (count >= 4) {
    const __m128 vx = _mm_set1_ps(dx), vy = _mm_set1_ps(dy), vz = _mm_set1_ps(dz);
    __m128 top = _mm_set1_ps(-SIMD_INFINITY);
    __m128i where = _mm_set1_epi32(-1);
    __m128i index = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i four = _mm_set1_epi32(4);
    for (; i + 4 <= count; i += 4) {
      __m128 x = _mm_loadu_ps(&points[i].x());
      __m128 y = _mm_loadu_ps(&points[i + 1].x());
      __m128 z = _mm_loadu_ps(&points[i + 2].x());
      __m128 w = _mm_loadu_ps(&points[i + 3].x());
      _MM_TRANSPOSE4_PS(x, y, z, w);  // x, y, z: the four points' coordinates
      // Summed in the order one scan sums them: (x dx + y dy) + z dz.
      const __m128 dot =
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, vx), _mm_mul_ps(y, vy)), _mm_mul_ps(z, vz));
      const __m128 greater = _mm_cmpgt_ps(dot, top);
      top = _mm_or_ps(_mm_and_ps(greater, dot), _mm_andnot_ps(greater, top));
      const __m128i take = _mm_castps_si128(greater);
      where = _mm_or_si128(_mm_and_si128(take, index), _mm_andnot_si128(take, where));
      index = _mm_add_epi32(index, four);
    }
    _mm_storeu_ps(best, top);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), where);
  }
#endif
  for (; i < count; ++i) {
    const btScalar dot = points[i].x() * dx + points[i].y() * dy + points[i].z() * dz;
    const int lane = i % 4;
    if (dot > best[lane]) {
      best[lane] = dot;
      at[lane] = i;
    }
  }
  // The greatest of the lanes; of equal ones the earliest point, as one scan would have kept.
  int chosen = -1;
  for (int k = 0; k < 4; ++k) {
    if (at[k] < 0) continue;
    if (chosen < 0 || best[k] > best[chosen] || (best[k] == best[chosen] && at[k] < at[chosen])) {
      chosen = k;
    }
  }
  return chosen < 0 ? 0 : at[chosen];
}

int MaxDotIndex(const btScalar* xs, const btScalar* ys, const btScalar* zs, int padded,
                const btVector3& direction) {
  // Eight lanes, lane k taking the points k, k + 8, ...: two running maxima of four side by
  // side, so that a comparison does not wait on the one before it.
  btScalar best[LANES];
  int at[LANES];
#if defined(__SSE2__)
  const __m128 vx = _mm_set1_ps(direction.x());
  const __m128 vy = _mm_set1_ps(direction.y());
  const __m128 vz = _mm_set1_ps(direction.z());
  __m128 top[2] = {_mm_set1_ps(-SIMD_INFINITY), _mm_set1_ps(-SIMD_INFINITY)};
  __m128i where[2] = {_mm_set1_epi32(-1), _mm_set1_epi32(-1)};
  __m128i index[2] = {_mm_setr_epi32(0, 1, 2, 3), _mm_setr_epi32(4, 5, 6, 7)};
  const __m128i step = _mm_set1_epi32(LANES);
  for (int i = 0; i < padded; i += LANES) {
    for (int h = 0; h < 2; ++h) {
      const int first = i + 4 * h;
      // Summed in the order one scan sums them: (x dx + y dy) + z dz.
      const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(xs + first), vx),
                                               _mm_mul_ps(_mm_loadu_ps(ys + first), vy)),
                                    _mm_mul_ps(_mm_loadu_ps(zs + first), vz));
      const __m128i greater = _mm_castps_si128(_mm_cmpgt_ps(dot, top[h]));
      top[h] = _mm_max_ps(dot, top[h]);  // dot when greater, else the maximum as it was
      where[h] =
          _mm_or_si128(_mm_and_si128(greater, index[h]), _mm_andnot_si128(greater, where[h]));
      index[h] = _mm_add_epi32(index[h], step);
    }
  }
  _mm_storeu_ps(best, top[0]);
  _mm_storeu_ps(best + 4, top[1]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), where[0]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 4), where[1]);
#else
  for (int k = 0; k < LANES; ++k) {
    best[k] = -SIMD_INFINITY;
    at[k] = -1;
  }
  for (int i = 0; i < padded; ++i) {
    const btScalar dot = xs[i] * direction.x() + ys[i] * direction.y() + zs[i] * direction.z();
    if (dot > best[i % LANES]) {
      best[i % LANES] = dot;
      at[i % LANES] = i;
    }
  }
#endif
  // The greatest of the lanes; of equal ones the earliest point, as one scan would have kept.
  int chosen = -1;
  for (int k = 0; k < LANES; ++k) {
    if (at[k] < 0) continue;
    if (chosen < 0 || best[k] > best[chosen] || (best[k] == best[chosen] && at[k] < at[chosen])) {
      chosen = k;
    }
  }
  return chosen < 0 ? 0 : at[chosen];
}

void PackedHullShape::Pack() {
  const int count = getNumPoints();
  padded_ = (count + LANES - 1) / LANES * LANES;
  packed_.resize(3 * padded_);
  const btVector3* points = getUnscaledPoints();
  for (int axis = 0; axis < 3; ++axis) {
    for (int i = 0; i < padded_; ++i) {
      packed_[axis * padded_ + i] = points[i < count ? i : 0][axis];
    }
  }
}

const PackedHullShape* PackedHullShape::Of(const btConvexHullShape& shape) {
  return shape.getUserIndex2() == TAG ? static_cast<const PackedHullShape*>(&shape) : nullptr;
}

PackedHullShape* PackedHullShape::Of(btConvexHullShape& shape) {
  return shape.getUserIndex2() == TAG ? static_cast<PackedHullShape*>(&shape) : nullptr;
}

HullView::HullView(const btConvexHullShape& hull)
    : hull_(hull), packed_(PackedHullShape::Of(hull)) {
  m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
  m_localScaling = hull.getLocalScaling();
  m_collisionMargin = hull.getMargin();
}

btVector3 HullView::localGetSupportingVertexWithoutMargin(const btVector3& direction) const {
  const btVector3 scaled = direction * m_localScaling;
  const int index = packed_ != nullptr && hull_.getNumPoints() > 0
                        ? MaxDotIndex(packed_->Coordinates(0), packed_->Coordinates(1),
                                      packed_->Coordinates(2), packed_->Padded(), scaled)
                        : MaxDotIndex(hull_.getUnscaledPoints(), hull_.getNumPoints(), scaled);
  return hull_.getUnscaledPoints()[index] * m_localScaling;
}

void HullView::batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions,
                                                                 btVector3* supports,
                                                                 int count) const {
  hull_.batchedUnitVectorGetSupportingVertexWithoutMargin(directions, supports, count);
}

void HullView::getAabb(const btTransform& pose, btVector3& low, btVector3& high) const {
  hull_.getAabb(pose, low, high);
}

void HullView::calculateLocalInertia(btScalar mass, btVector3& inertia) const {
  hull_.calculateLocalInertia(mass, inertia);
}

const btConvexShape& QueryShape(const btConvexShape& shape, std::optional<HullView>& view) {
  if (shape.getShapeType() != CONVEX_HULL_SHAPE_PROXYTYPE) return shape;
  return view.emplace(static_cast<const btConvexHullShape&>(shape));
}

}  // namespace host::bullet
