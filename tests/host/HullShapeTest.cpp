// The prepared hull of the Bullet backend against Bullet's own shapes: the skin Bullet adds
// around the pulled-in corners puts the faces back where the hull's faces are, at any scale,
// and a prepared hull rescaled is the hull prepared at that scale.
#include "host/backends/bullet/HullShape.h"

#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "host/Math.h"

namespace {

using host::Vec3;
using host::bullet::HullShape;

btVector3 Bt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}

// How far the shape reaches along the unit direction `d`, its skin included.
float Reach(const btConvexHullShape& shape, const btVector3& d) {
  return shape.localGetSupportingVertex(d).dot(d);
}

btConvexHullShape Shaped(const HullShape& hull, const Vec3& scale, float margin) {
  btConvexHullShape shape;
  hull.Shape(scale, margin, shape);
  return shape;
}

std::vector<Vec3> Cube() {
  std::vector<Vec3> cube;
  for (int i = 0; i < 8; ++i) {
    cube.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
  }
  return cube;
}

// A sheared box: three faces meet at every corner, none of them sharp, so the skin can be taken
// off every face exactly, at any scale.
const std::array<Vec3, 3> EDGES{Vec3(1.0f, 0.0f, 0.0f), Vec3(0.3f, 0.8f, 0.0f),
                                Vec3(0.2f, 0.1f, 0.7f)};

std::vector<Vec3> ShearedBox() {
  std::vector<Vec3> corners;
  for (int i = 0; i < 8; ++i) {
    Vec3 p(-0.5f, -0.4f, -0.3f);
    for (int k = 0; k < 3; ++k) {
      if ((i & (1 << k)) != 0) p += EDGES[k];
    }
    corners.push_back(p);
  }
  return corners;
}

// 32 points on an ellipsoid, like the game's items.
std::vector<Vec3> Pebble() {
  std::vector<Vec3> points;
  for (int i = 0; i < 32; ++i) {
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 32.0f;
    const float r = std::sqrt(1.0f - y * y);
    const float a = 2.39996323f * static_cast<float>(i);
    points.emplace_back(0.45f * r * std::cos(a), 0.35f * y, 0.30f * r * std::sin(a));
  }
  return points;
}

struct ScaleCase {
  std::string name;
  Vec3 scale;
};

class HullShapeScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// Along the outward normal of each face of the scaled box, the skinned shape reaches as far as
// the face. (The hull computation rounds corners to a grid of about 1e-4 of the hull's size.)
TEST_P(HullShapeScaleTest, TheSkinnedFacesLieOnTheScaledHullsFaces) {
  const Vec3 scale = GetParam().scale;
  const float skin = 0.02f;
  const btConvexHullShape shape = Shaped(HullShape(ShearedBox()), scale, skin);
  EXPECT_FLOAT_EQ(shape.getMargin(), skin);
  const Vec3 size = glm::abs(scale);
  const float grid = 2e-4f * std::max({size.x, size.y, size.z});
  for (int k = 0; k < 3; ++k) {  // the faces spanned by the other two edges, either side
    const btVector3 n = Bt(EDGES[(k + 1) % 3] * scale).cross(Bt(EDGES[(k + 2) % 3] * scale));
    for (const float side : {-1.0f, 1.0f}) {
      const btVector3 d = n.normalized() * side;
      float reach = -INFINITY;
      for (const Vec3& p : ShearedBox()) reach = std::max(reach, Bt(p * scale).dot(d));
      EXPECT_NEAR(Reach(shape, d), reach, grid) << "face " << k << (side < 0 ? "-" : "+");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, HullShapeScaleTest,
    ::testing::Values(ScaleCase{"Unit", Vec3(1.0f)}, ScaleCase{"Double", Vec3(2.0f)},
                      ScaleCase{"Third", Vec3(1.0f / 3.0f)}, ScaleCase{"Mirrored", Vec3(-1.0f)},
                      ScaleCase{"Stretched", Vec3(1.5f, 1.0f, 0.8f)},
                      ScaleCase{"StretchedAndMirrored", Vec3(-1.2f, 1.0f, 0.9f)}),
    [](const auto& test) { return test.param.name; });

// The prepared hull rescaled reaches, in every direction, as far as a hull prepared from the
// scaled points. (A growing or shrinking scale keeps the hull's faces and their order, and so
// the faces each corner is pulled in from; a mirror or a stretch may not, where more than three
// faces meet.)
class HullShapeRescaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(HullShapeRescaleTest, ARescaledHullIsTheHullPreparedAtThatScale) {
  const Vec3 scale = GetParam().scale;
  std::vector<Vec3> scaled;
  for (const Vec3& p : Pebble()) scaled.push_back(p * scale);
  const btConvexHullShape rescaled = Shaped(HullShape(Pebble()), scale, 0.02f);
  const btConvexHullShape fresh = Shaped(HullShape(scaled), Vec3(1.0f), 0.02f);
  EXPECT_EQ(rescaled.getNumPoints(), fresh.getNumPoints());
  for (int i = 0; i < 100; ++i) {
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 100.0f;
    const float r = std::sqrt(1.0f - y * y);
    const float a = 2.39996323f * static_cast<float>(i);
    const btVector3 d(r * std::cos(a), y, r * std::sin(a));
    EXPECT_NEAR(Reach(rescaled, d), Reach(fresh, d), 1e-4f * scale.x) << "direction " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, HullShapeRescaleTest,
                         ::testing::Values(ScaleCase{"Double", Vec3(2.0f)},
                                           ScaleCase{"Third", Vec3(1.0f / 3.0f)}),
                         [](const auto& test) { return test.param.name; });

// A box's corners move in by the skin along each axis, whatever the scale.
TEST(HullShapeTest, ABoxsCornersMoveInByTheSkinOnEachAxis) {
  const btConvexHullShape shape = Shaped(HullShape(Cube()), Vec3(3.0f, 1.0f, 2.0f), 0.02f);
  ASSERT_EQ(shape.getNumPoints(), 8);
  const Vec3 half(1.5f, 0.5f, 1.0f);
  for (int i = 0; i < 8; ++i) {
    const btVector3& p = shape.getUnscaledPoints()[i];
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(std::abs(p[axis]), half[axis] - 0.02f, 1e-6f) << "corner " << i;
    }
  }
}

// The skin is the asked margin, or a fifth of the hull's smallest extent when that is thinner.
TEST(HullShapeTest, AThinHullGetsAThinnerSkin) {
  const HullShape hull(Cube());
  EXPECT_FLOAT_EQ(hull.MarginAt(Vec3(1.0f), 0.02f), 0.02f);
  EXPECT_FLOAT_EQ(hull.MarginAt(Vec3(1.0f, 1.0f, 0.05f), 0.02f), 0.01f);
  EXPECT_FLOAT_EQ(hull.MarginAt(Vec3(-0.05f), 0.02f), 0.01f);
}

// A flat hull has no inside to pull its corners into: they stay where they are, and so do
// fewer than four points.
struct FlatCase {
  std::string name;
  std::vector<Vec3> points;
};

class HullShapeFlatTest : public ::testing::TestWithParam<FlatCase> {};

TEST_P(HullShapeFlatTest, KeepsItsPointsWhereTheyAre) {
  const std::vector<Vec3>& points = GetParam().points;
  const HullShape hull(points);
  ASSERT_EQ(hull.CornerCount(), points.size());
  const btConvexHullShape shape = Shaped(hull, Vec3(2.0f), 0.02f);
  for (const Vec3& p : points) {
    const btVector3* begin = shape.getUnscaledPoints();
    const btVector3* end = begin + shape.getNumPoints();
    EXPECT_NE(
        std::find_if(begin, end,
                     [&](const btVector3& q) { return Vec3(q.x(), q.y(), q.z()) == p * 2.0f; }),
        end)
        << "point " << p.x << ", " << p.y << ", " << p.z;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HullShapeFlatTest,
                         ::testing::Values(FlatCase{"Square",
                                                    {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}},
                                           FlatCase{"Triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
