/*
 * Builds a table of shapes and puts each through the same geometric checks: closed surface,
 * outward winding, unit normals and exact bounds. Shapes() supplies the cases as deferred
 * builders, and ConvexShapes() filters them for one extra check that holds only for convex bodies.
 * The helpers at the top weld duplicate vertices, match up edges and compute a signed volume.
 * Separate tests then cover merging, colours, normal transformation, outline direction and mesh
 * names.
 */
#include "host/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using host::Mesh;
using host::MeshBuilder;
using host::Vec3;

// Positions welded within 1e-5, so vertices repeated for hard edges count as one.
std::vector<int> WeldedIds(const Mesh& m) {
  // Ids are handed out in order of first appearance: positions P, Q, P give 0, 1, 0.
  std::vector<int> out(m.positions.size());
  std::vector<size_t> firsts;  // first vertex of each welded position
  for (size_t i = 0; i < m.positions.size(); ++i) {
    // The scan ends at the first position near enough, or at the end of the list, which marks a
    // new one. Distances are taken to the first vertex of a group only, so a chain of close points
    // does not merge step by step.
    size_t k = 0;
    while (k < firsts.size() && glm::distance(m.positions[firsts[k]], m.positions[i]) > 1e-5f) ++k;
    if (k == firsts.size()) firsts.push_back(i);
    out[i] = static_cast<int>(k);
  }
  return out;
}

// Closed and consistently wound: every directed edge of a welded triangle is matched by exactly
// one edge running the other way.
bool IsClosed(const Mesh& m, std::string& why) {
  const std::vector<int> id = WeldedIds(m);
  std::map<std::pair<int, int>, int> edges;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      // The modulo closes the triangle: k = 0, 1, 2 gives the edges 0-1, 1-2 and 2-0.
      const int a = id[m.indices[t + k]], b = id[m.indices[t + (k + 1) % 3]];
      if (a == b) continue;  // a collapsed edge of a triangle at a pole
      ++edges[{a, b}];
    }
  }
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    // A count of 2 means two triangles run along the edge in the same direction, as when one is
    // flipped. A missing reverse edge means a hole.
    if (count != 1 || back == edges.end() || back->second != 1) {
      why = "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " used " +
            std::to_string(count) + " times, back " +
            std::to_string(back == edges.end() ? 0 : back->second);
      return false;
    }
  }
  return true;
}

// Volume by the divergence theorem: positive when the triangles wind counter-clockwise outside.
double SignedVolume(const Mesh& m) {
  double v = 0.0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    // Each triangle spans a tetrahedron with the origin, of signed volume a · (b × c) / 6. On a
    // closed mesh the parts outside the body cancel, wherever the origin lies. Doubles keep the
    // rounding of the sum small.
    const glm::dvec3 a(m.positions[m.indices[t]]), b(m.positions[m.indices[t + 1]]),
        c(m.positions[m.indices[t + 2]]);
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

struct ShapeCase {
  std::string name;
  std::function<Mesh()> build;
  // A component of 0 leaves that axis unchecked.
  Vec3 size;               // of the bounds
  // With 0 here the volume must still be positive but is not compared with a figure.
  double volume;           // analytic, of the ideal shape
  double volumeTolerance;  // fraction (faceted shapes hold less than the ideal one)
  bool convex;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

const double PI_D = 3.14159265358979323846;

// The builders run long after this function has returned, so the lambdas capture the outlines by
// value.
std::vector<ShapeCase> Shapes() {
  const auto star = MeshBuilder::StarOutline(5, 1.0f, 0.45f);
  const auto hexagon = MeshBuilder::RegularPolygon(6, 1.0f);
  // One tip points along +y and the tips are 72° apart, so the widest pair lies at x = ±sin 72°
  // and the lowest pair at y = -cos 36°. That makes the star about 1.902 wide and 1.809 high.
  const float sin72 = std::sin(72.0f * host::DEG2RAD), cos36 = std::cos(36.0f * host::DEG2RAD);
  return {
      {"Box",
       [] {
         return MeshBuilder::Box({1, 2, 3});
       },
       {1, 2, 3},
       6.0,
       1e-6,
       true},
      // The inner box a × b × c grown by r: abc + 2r(ab + bc + ca) + πr²(a + b + c) + 4/3 πr³.
      {"RoundedBox",
       [] {
         // A radius of 0.25 takes 0.5 off each side, leaving an inner box of 0.5 × 1.5 × 2.5. The
         // four terms below come to 1.875 + 2.875 + 0.884 + 0.065, about 5.70.
         return MeshBuilder::RoundedBox({1, 2, 3}, 0.25f, 4);
       },
       {1, 2, 3},
       0.5 * 1.5 * 2.5 + 0.5 * (0.75 + 3.75 + 1.25) + PI_D * 0.0625 * 4.5 +
           4.0 / 3.0 * PI_D * 0.015625,
       0.01,
       true},
      {"SquareRoundedBox",
       [] {
         // With a radius of half the side nothing is left of the inner box, so the expected volume
         // is that of a sphere.
         return MeshBuilder::RoundedBox({1, 1, 1}, 0.5f, 6);
       },
       {1, 1, 1},
       4.0 / 3.0 * PI_D * 0.125,
       0.02,
       true},
      {"Sphere",
       [] { return MeshBuilder::Sphere(0.5f, 16, 32); },
       {1, 1, 1},
       4.0 / 3.0 * PI_D * 0.125,
       0.03,
       true},
      {"Cylinder",
       [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 32); },
       {1, 2, 1},
       PI_D * 0.25 * 2.0,
       0.01,
       true},
      {"Cone",
       [] { return MeshBuilder::Cone(0.5f, 1.5f, 32); },
       {1, 1.5f, 1},
       PI_D * 0.25 * 1.5 / 3.0,
       0.01,
       true},
      {"Torus",
       [] { return MeshBuilder::Torus(1.0f, 0.25f, 48, 24); },
       {2.5f, 0.5f, 2.5f},
       2.0 * PI_D * PI_D * 1.0 * 0.0625,
       0.02,
       false},
      {"Capsule",
       [] { return MeshBuilder::Capsule(0.5f, 2.0f, 32, 8); },
       {1, 2, 1},
       PI_D * 0.25 * 1.0 + 4.0 / 3.0 * PI_D * 0.125,
       0.02,
       true},
      {"HexagonPrism",
       [hexagon] { return MeshBuilder::Prism(hexagon, 0.5f); },
       {2.0f * std::sqrt(0.75f), 2.0f, 0.5f},
       1.5 * std::sqrt(3.0) * 0.5,
       1e-5,
       true},
      {"BevelledHexagonPrism",
       [hexagon] { return MeshBuilder::Prism(hexagon, 0.5f, 0.05f); },
       {2.0f * std::sqrt(0.75f), 2.0f, 0.5f},
       1.5 * std::sqrt(3.0) * 0.5,
       0.03,
       true},
      // A five-pointed star: ten triangles from the centre, each of area ½·R·r·sin 36°.
      {"StarPrism",
       [star] { return MeshBuilder::Prism(star, 0.4f); },
       {2.0f * sin72, 1.0f + cos36, 0.4f},
       10 * 0.5 * 1.0 * 0.45 * std::sin(36.0 * PI_D / 180) * 0.4,
       1e-4,
       false},
      {"BevelledStarPrism",
       [star] { return MeshBuilder::Prism(star, 0.4f, 0.04f); },
       {2.0f * sin72, 1.0f + cos36, 0.4f},
       10 * 0.5 * 1.0 * 0.45 * std::sin(36.0 * PI_D / 180) * 0.4,
       0.1,
       false},
      {"HeartPrism",
       [] { return MeshBuilder::Prism(MeshBuilder::HeartOutline(1.0f, 96), 0.3f, 0.03f); },
       {1.0f, 0.0f, 0.3f},
       0.0,
       0.0,
       false},
      {"Apple",
       [] {
         // The squashed sphere reaches y = ±0.4 and the stalk runs from 0.35 to 0.55, hence the
         // height of 0.95. The two parts overlap, so the volume is left unchecked.
         return MeshBuilder::Merge(
             {{MeshBuilder::Sphere(0.5f, 16, 32),
               MeshBuilder::Place({0, 0, 0}, host::IdentityQuat(), {1, 0.8f, 1}),
               host::Color{0.8f, 0.1f, 0.1f, 1}},
              {MeshBuilder::Cylinder(0.05f, 0.2f, 8), MeshBuilder::Place({0, 0.45f, 0}),
               host::Color{0.4f, 0.25f, 0.1f, 1}}});
       },
       {1.0f, 0.95f, 1.0f},
       0.0,
       0.0,
       false},
      {"MirroredCone",
       [] {
         // A negative scale on one axis turns triangles inside out. The case passes only if the
         // winding is turned back, since the signed volume would otherwise be negative.
         return MeshBuilder::Transformed(
             MeshBuilder::Cone(0.5f, 1.0f),
             MeshBuilder::Place({0, 0, 0}, host::IdentityQuat(), {1, -1, 1}));
       },
       {1, 1, 1},
       PI_D * 0.25 / 3.0,
       0.02,
       true},
  };
}

class MeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapeTest, IsClosedAndWoundOutward) {
  const Mesh m = GetParam().build();
  ASSERT_FALSE(m.indices.empty());
  // Whole triangles and valid indices are asserted first because the helpers read three indices at
  // a time and use them without checks.
  ASSERT_EQ(m.indices.size() % 3, 0u);
  ASSERT_EQ(m.normals.size(), m.positions.size());
  for (uint32_t i : m.indices) {
    ASSERT_LT(i, m.positions.size());
  }
  std::string why;
  EXPECT_TRUE(IsClosed(m, why)) << why;
  const double volume = SignedVolume(m);
  // A mesh that is inside out as a whole still has matching edges and passes IsClosed; only the
  // sign of the volume gives it away.
  EXPECT_GT(volume, 0.0);
  if (GetParam().volume > 0.0) {
    // The tolerance scales with the shape: for Sphere it is 0.5236 × 0.03, about 0.016.
    EXPECT_NEAR(volume, GetParam().volume, GetParam().volume * GetParam().volumeTolerance);
  }
}

TEST_P(MeshShapeTest, NormalsAreUnitAndAgreeWithTheTriangles) {
  const Mesh m = GetParam().build();
  for (const Vec3& n : m.normals) {
    ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
  }
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
               c = m.positions[m.indices[t + 2]];
    const Vec3 face = glm::cross(b - a, c - a);
    // Triangles collapsed at a pole have no usable direction to compare with.
    if (glm::length(face) < 1e-9f) continue;
    // The sum of the three normals is tested, so smooth shading may tilt them away from the face
    // as long as they lean to its outer side together.
    const Vec3 vertexNormals =
        m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    ASSERT_GT(glm::dot(face, vertexNormals), 0.0f) << "triangle " << t / 3;
  }
}

// A suite of its own, because on a torus or a star some correct normals point back toward the
// centre.
class ConvexShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ConvexShapeTest, NormalsPointAwayFromTheCentre) {
  const Mesh m = GetParam().build();
  Vec3 centroid(0.0f);
  for (const Vec3& p : m.positions) centroid += p;
  // This is the mean of the vertices, not the centre of volume. In a convex body it still lies
  // inside, which is all the check needs.
  centroid /= static_cast<float>(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    ASSERT_GE(glm::dot(m.normals[i], m.positions[i] - centroid), -1e-5f) << "vertex " << i;
  }
}

TEST_P(MeshShapeTest, BoundsAreCentredAndSized) {
  const Mesh m = GetParam().build();
  const Vec3 size = m.bounds.Size();
  const Vec3 want = GetParam().size;
  for (int k = 0; k < 3; ++k) {
    if (want[k] > 0.0f) {
      EXPECT_NEAR(size[k], want[k], 1e-4f) << "axis " << k;
    }
  }
  // The shapes named here need not be centred: the star, for one, runs from y = -0.809 to 1, and
  // the apple from -0.4 to 0.55.
  if (GetParam().name != "Apple" && GetParam().name != "StarPrism" &&
      GetParam().name != "BevelledStarPrism" && GetParam().name != "HeartPrism") {
    EXPECT_NEAR(glm::length(m.bounds.center), 0.0f, 1e-4f);
  }
  // Recomputed from the vertices, so bounds left stale by a bevel, merge or transform would show
  // up.
  Vec3 lo = m.positions.front(), hi = m.positions.front();
  for (const Vec3& p : m.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  EXPECT_NEAR(glm::distance(m.bounds.Min(), lo), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(m.bounds.Max(), hi), 0.0f, 1e-5f);
}

std::vector<ShapeCase> ConvexShapes() {
  std::vector<ShapeCase> convex;
  for (const ShapeCase& c : Shapes()) {
    if (c.convex) convex.push_back(c);
  }
  return convex;
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapeTest, ::testing::ValuesIn(Shapes()),
                         [](const auto& param) { return param.param.name; });
INSTANTIATE_TEST_SUITE_P(Shapes, ConvexShapeTest, ::testing::ValuesIn(ConvexShapes()),
                         [](const auto& param) { return param.param.name; });

TEST(MeshBuilderTest, MergeKeepsEachPartsColourPerVertex) {
  const host::Color red{1, 0, 0, 1};
  const Mesh m = MeshBuilder::Merge(
      {{MeshBuilder::Box({1, 1, 1}), MeshBuilder::Place({-1, 0, 0}), red},
       {MeshBuilder::Box({1, 1, 1}), MeshBuilder::Place({1, 0, 0}), std::nullopt}});
  ASSERT_EQ(m.colors.size(), m.positions.size());
  // Each box has 24 vertices, four for each of its six faces, so that its edges stay hard.
  EXPECT_EQ(m.positions.size(), 48u);
  // The first and last vertex stand for the two parts, which relies on Merge keeping their order.
  EXPECT_EQ(m.colors.front(), host::Vec4(1, 0, 0, 1));
  EXPECT_EQ(m.colors.back(), host::Vec4(1, 1, 1, 1));  // unpainted parts are white
  // The boxes cover x from -1.5 to -0.5 and from 0.5 to 1.5.
  EXPECT_NEAR(m.bounds.Size().x, 3.0f, 1e-6f);
  EXPECT_TRUE(MeshBuilder::Merge({{MeshBuilder::Box({1, 1, 1})}}).colors.empty());
}

TEST(MeshBuilderTest, TransformedMovesNormalsByTheInverseTranspose) {
  // A sphere squashed to half its height: the normal on the 45° line tilts toward y.
  const Mesh m =
      MeshBuilder::Transformed(MeshBuilder::Sphere(1.0f, 8, 8),
                               MeshBuilder::Place({0, 0, 0}, host::IdentityQuat(), {1, 0.5f, 1}));
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3 p = m.positions[i];
    // Take p = (0.707, 0.354, 0): the gradient is along (0.707, 1.414, 0), which normalises to
    // (0.447, 0.894, 0). Scaling the normal like a position would tilt it toward x instead.
    const Vec3 want = glm::normalize(Vec3(p.x, p.y * 4.0f, p.z));  // gradient of x² + 4y² + z²
    ASSERT_NEAR(glm::dot(m.normals[i], want), 1.0f, 1e-4f) << i;
  }
}

TEST(MeshBuilderTest, OutlinesAreCounterClockwise) {
  for (const auto& outline : {MeshBuilder::StarOutline(5, 1, 0.4f), MeshBuilder::HeartOutline(1.0f),
                              MeshBuilder::RegularPolygon(7, 1.0f)}) {
    float area = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
      const host::Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
      // The shoelace sum gives twice the signed area; the sign alone tells the direction, so it is
      // not halved.
      area += a.x * b.y - b.x * a.y;
    }
    EXPECT_GT(area, 0.0f);
  }
}

TEST(MeshBuilderTest, ShareNamesTheMesh) {
  const host::MeshPtr box = MeshBuilder::Share(MeshBuilder::Box({1, 1, 1}), "crate");
  EXPECT_EQ(box->name, "crate");
  // No name is passed here, so the one expected is the name the mesh already had from Box.
  EXPECT_EQ(MeshBuilder::Share(MeshBuilder::Box({1, 1, 1}))->name, "Box");
}

}  // namespace
