// The hull view's support scan against Bullet's own scan, and queries over views against the
// same queries over the hulls: the same points, bit for bit, ties and odd counts included.
#include "host/backends/bullet/HullSupport.h"

#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "host/Math.h"
#include "host/backends/bullet/HullShape.h"

namespace {

using host::bullet::HullView;
using host::bullet::MaxDotIndex;

// Bullet's own scan: the first point with the greatest dot product, 0 when none is above -inf.
int BulletScan(const std::vector<btVector3>& points, const btVector3& direction) {
  // maxDot writes the greatest product here, but only the index is used. The index is negative
  // when no product beat the starting value, as with an empty array.
  btScalar dot = 0.0f;
  const long index = direction.maxDot(points.data(), static_cast<long>(points.size()), dot);
  return index < 0 ? 0 : static_cast<int>(index);
}

// Bits 0, 1 and 2 of the index choose the signs of x, y and z, so corner 5 is (+, -, +). The
// corners on the +x side are therefore 1, 3, 5 and 7.
std::vector<btVector3> CubeCorners(float half) {
  std::vector<btVector3> corners;
  for (int i = 0; i < 8; ++i) {
    corners.emplace_back(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half);
  }
  return corners;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct ScanCase {
  std::string name;
  std::vector<btVector3> points;
  btVector3 direction;
};

// Failure output then shows the case by name instead of the raw bytes of the struct.
void PrintTo(const ScanCase& c, std::ostream* os) {
  *os << c.name;
}

class HullSupportScanTest : public ::testing::TestWithParam<ScanCase> {};

// Over the points as they are and over their packed form.
TEST_P(HullSupportScanTest, PicksThePointBulletsScanPicks) {
  const ScanCase& c = GetParam();
  const int expected = BulletScan(c.points, c.direction);
  EXPECT_EQ(MaxDotIndex(c.points.data(), static_cast<int>(c.points.size()), c.direction), expected);
  if (c.points.empty()) return;  // a packed hull has points
  host::bullet::PackedHullShape packed;
  // The false skips recomputing the bounding box for each point, which the scan doesn't read.
  for (const btVector3& p : c.points) packed.addPoint(p, false);
  // Packing comes after the last point and before the coordinate arrays are read.
  packed.Pack();
  // The count passed is the padded one, so the filler must never win, even in a tie. The result
  // still has to be an index into the original points.
  EXPECT_EQ(MaxDotIndex(packed.Coordinates(0), packed.Coordinates(1), packed.Coordinates(2),
                        packed.Padded(), c.direction),
            expected);
}

// Comparisons with NaN are false, so a scan that keeps a point only when its product is greater
// passes over it.
const float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

// Expected picks, by index: TiesWithinALane has the product 2 at 4 and 8 and takes 4.
// BestInTheTail has 0, 1, 1, 1, 2, 9 and takes 5. NaNIsNeverPicked takes 4, as -0.5 beats -1 and
// -2. With a zero direction every product ties at 0, so index 0 wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, HullSupportScanTest,
    ::testing::Values(
        ScanCase{"None", {}, btVector3(1, 0, 0)},
        ScanCase{"FewerThanALane", {{0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}}, btVector3(1, 0, 0)},
        // Four corners tie along +x, in different lanes: the first of them.
        ScanCase{"TiesAcrossLanes", CubeCorners(0.25f), btVector3(1, 0, 0)},
        ScanCase{"TiesWithinALane",
                 {{0, 0, 0},
                  {0, 0, 0},
                  {0, 0, 0},
                  {0, 0, 0},
                  {2, 0, 0},
                  {0, 0, 0},
                  {0, 0, 0},
                  {0, 0, 0},
                  {2, 0, 0}},
                 btVector3(1, 0, 0)},
        ScanCase{"BestInTheTail",
                 {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {3, 3, 3}},
                 btVector3(1, 1, 1)},
        ScanCase{"NaNIsNeverPicked",
                 {{NAN_VALUE, 0, 0}, {-1, 0, 0}, {NAN_VALUE, 0, 0}, {-2, 0, 0}, {-0.5f, 0, 0}},
                 btVector3(1, 0, 0)},
        ScanCase{"NothingAboveMinusInfinity",
                 {{-INF, 0, 0}, {-INF, 0, 0}, {-INF, 0, 0}, {-INF, 0, 0}, {-INF, 0, 0}},
                 btVector3(1, 0, 0)},
        ScanCase{"ZeroDirection", CubeCorners(0.3f), btVector3(0, 0, 0)}),
    [](const auto& test) { return test.param.name; });

// Hulls as the backend makes them (points on an ellipsoid, skinned, packed), 3 to 64 points.
std::unique_ptr<host::bullet::PackedHullShape> MakeHull(int count, std::mt19937& random) {
  // The generator is passed by reference so that each hull continues the sequence and differs from
  // the last. The order in which constructor arguments draw their numbers is up to the compiler,
  // so no check may depend on particular points.
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<host::Vec3> points;
  for (int i = 0; i < count; ++i) {
    host::Vec3 p(unit(random), unit(random), unit(random));
    // Normalizing puts the point on the unit sphere, and the product stretches that to half-axes
    // of 0.45, 0.35 and 0.3.
    points.push_back(glm::normalize(p) * host::Vec3(0.45f, 0.35f, 0.3f));
  }
  auto shape = std::make_unique<host::bullet::PackedHullShape>();
  host::bullet::HullShape(points).Shape(host::Vec3(1.0f), 0.02f, *shape);
  return shape;
}

TEST(HullSupportTest, EveryDirectionGetsTheHullsOwnSupportPoint) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  // The counts lie below, at and above four and include odd ones, so both full groups and
  // leftovers are scanned.
  for (const int count : {3, 4, 5, 7, 13, 32, 64}) {
    const auto made = MakeHull(count, random);
    const btConvexHullShape& hull = *made;
    const HullView view(hull);
    // Rounds 0 to 5 take +x, -x, +y, -y, +z and -z. The other 494 are random and not normalized,
    // as a direction's length doesn't change which point lies farthest along it.
    for (int i = 0; i < 500; ++i) {
      // Axis directions too: they meet ties on flat faces.
      const btVector3 direction = i < 6 ? btVector3(i == 0   ? 1.f
                                                    : i == 1 ? -1.f
                                                             : 0.f,
                                                    i == 2   ? 1.f
                                                    : i == 3 ? -1.f
                                                             : 0.f,
                                                    i == 4   ? 1.f
                                                    : i == 5 ? -1.f
                                                             : 0.f)
                                        : btVector3(unit(random), unit(random), unit(random));
      // Bullet's pair detector asks for support points through this call, which goes by the
      // shape's type and not by virtual dispatch, so the view has to answer correctly on this
      // path.
      const btVector3 expected = hull.localGetSupportVertexWithoutMarginNonVirtual(direction);
      const btVector3 found = view.localGetSupportVertexWithoutMarginNonVirtual(direction);
      // The comparison is exact and includes the fourth component of btVector3, so a view must
      // return that unchanged too.
      ASSERT_EQ(found, expected) << count << " points, direction " << i;
      ASSERT_EQ(view.getMarginNonVirtual(), hull.getMarginNonVirtual());
    }
  }
}

// The closest points of two hulls, apart or overlapping (the penetration solver's case), through
// the hulls and through their views.
TEST(HullSupportTest, ADistanceQueryOverViewsAnswersAsOverTheHulls) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  btGjkEpaPenetrationDepthSolver penetration;
  int overlapping = 0;
  for (int i = 0; i < 200; ++i) {
    const auto madeA = MakeHull(64, random);
    const auto madeB = MakeHull(20, random);
    const btConvexHullShape& a = *madeA;
    const btConvexHullShape& b = *madeB;
    btGjkPairDetector::ClosestPointInput input;
    // The quaternion needn't have unit length, because the conversion to a matrix divides by its
    // squared length, and w = 1 keeps that above zero.
    input.m_transformA = btTransform(btQuaternion(unit(random), unit(random), unit(random), 1.0f),
                                     btVector3(0, 0, 0));
    // The offsets reach twice the ellipsoid's half-axes, so the poses mix hulls that overlap with
    // hulls that are apart.
    input.m_transformB =
        btTransform(btQuaternion(unit(random), unit(random), unit(random), 1.0f),
                    btVector3(0.9f * unit(random), 0.7f * unit(random), 0.6f * unit(random)));
    // Each run builds its own simplex solver and detector. Both carry state from one query to the
    // next, and a warm start could change the last bits of the second answer.
    const auto run = [&](const btConvexShape& first, const btConvexShape& second) {
      btVoronoiSimplexSolver simplex;
      btGjkPairDetector gjk(&first, &second, &simplex, &penetration);
      btPointCollector result;
      gjk.getClosestPoints(input, result, nullptr);
      return result;
    };
    // Declared outside the call so that the storage for the views lasts through the whole query.
    std::optional<HullView> viewA, viewB;
    const btPointCollector expected = run(a, b);
    const btPointCollector found =
        run(host::bullet::QueryShape(a, viewA), host::bullet::QueryShape(b, viewB));
    ASSERT_EQ(found.m_hasResult, expected.m_hasResult) << "pose " << i;
    // Exact equality is a strict test of the scan: the search goes step by step from one support
    // point to the next, so a different pick along the way could end in other bits.
    ASSERT_EQ(found.m_distance, expected.m_distance) << "pose " << i;
    ASSERT_EQ(found.m_normalOnBInWorld, expected.m_normalOnBInWorld) << "pose " << i;
    ASSERT_EQ(found.m_pointInWorld, expected.m_pointInWorld) << "pose " << i;
    // A negative distance is a penetration depth, so this counts the poses in which the hulls
    // overlap.
    if (expected.m_hasResult && expected.m_distance < 0.0f) ++overlapping;
  }
  EXPECT_GT(overlapping, 20);  // the penetration solver's answers were compared too
}

}  // namespace
