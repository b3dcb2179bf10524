#include "host/backends/bullet/HullSupport.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace host::bullet {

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

HullView::HullView(const btConvexHullShape& hull) : hull_(hull) {
  m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
  m_localScaling = hull.getLocalScaling();
  m_collisionMargin = hull.getMargin();
}

btVector3 HullView::localGetSupportingVertexWithoutMargin(const btVector3& direction) const {
  const btVector3 scaled = direction * m_localScaling;
  const int index = MaxDotIndex(hull_.getUnscaledPoints(), hull_.getNumPoints(), scaled);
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
