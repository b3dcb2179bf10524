/*
 * Checks item recipes from JSON to mesh. The first tests walk the shipped catalogue and hold every
 * kind to shared rules on physics, distinct looks and playable size. The rest feed FromData small
 * documents: good ones must keep their values, bad ones must raise a DataError whose text names
 * the file, the member and the allowed range. The edge cases close the loop by building meshes
 * from recipes at the limits of those ranges, so a range widened in the loader needs its error
 * texts and edge recipes here changed with it.
 */
#include "core/ItemTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "host/Collider.h"
#include "host/Errors.h"
#include "host/Files.h"
#include "host/Json.h"
#include "host/Resources.h"
#include "support/CaseNames.h"
#include "tests/core/CatalogTestSupport.h"

namespace {

// The names of the shipped kinds, taken from the directory itself, so a newly added recipe is
// covered without touching the tests.
std::vector<std::string> ShippedNames() {
  std::vector<std::string> names;
  for (const std::string& file : host::Files::ListDirectory(
           catalog_test::ShippedContent() / "items", host::Files::Entries::Files)) {
    // Drops the five characters of ".json": "apple.json" has ten, so the first five, "apple",
    // remain. Files with another ending are passed over.
    if (file.ends_with(".json")) names.push_back(file.substr(0, file.size() - 5));
  }
  return names;
}

TEST(ShippedItems, FortyOrMoreKindsLoadWithTheirPhysicalSettings) {
  const std::vector<std::string> names = ShippedNames();
  // Also guards the loop: with an empty listing it would check nothing and still pass.
  ASSERT_GE(names.size(), 40u);
  for (const std::string& name : names) {
    const ItemTemplate item =
        ItemTemplate::FromFile(ItemTemplate::FileIn(catalog_test::ShippedContent(), name));
    // The recipe's name comes from its file name, so the two must agree.
    EXPECT_EQ(item.Name, name);
    EXPECT_FALSE(item.Parts.empty()) << name;
    // Every shipped kind shares one mass and one drag; a recipe with its own values fails here.
    EXPECT_FLOAT_EQ(item.Mass, 500.0f) << name;
    EXPECT_FLOAT_EQ(item.Drag, 0.5f) << name;
    EXPECT_GT(item.Scale, 0.0f) << name;
    EXPECT_EQ(item.Tag, "Item");
  }
}

// Two kinds built from the same shapes in the same colours would look alike on the board.
TEST(ShippedItems, NoTwoKindsShareShapesAndColours) {
  // Holds one signature per kind, made of each part's shape and colour in recipe order. A sphere
  // coloured (1, 0, 0.5) adds its shape name and then ",1.000000,0.000000,0.500000;". Sizes and
  // positions are left out, so kinds that differ only in those count as the same. The same parts
  // listed in another order give another signature and are not caught.
  std::set<std::string> seen;
  for (const std::string& name : ShippedNames()) {
    const ItemTemplate item =
        ItemTemplate::FromFile(ItemTemplate::FileIn(catalog_test::ShippedContent(), name));
    std::string signature;
    for (const ItemPart& part : item.Parts) {
      signature += ItemPart::ShapeName(part.shape);
      for (int i = 0; i < 3; ++i) {
        signature += ',';  // appended apart: "," + to_string(...) trips a false -Wrestrict
        signature += std::to_string(part.color[i]);
      }
      signature += ";";
    }
    // The second member of insert's result is false when the signature was already there.
    EXPECT_TRUE(seen.insert(signature).second) << name << " looks like another kind";
  }
}

// Every kind composes into one closed, coloured mesh about one unit across once scaled, small
// enough for the tutorial's 1.5-unit spacing of a triple.
TEST(ShippedItems, BuildOneColouredMeshOfPlayableSize) {
  for (const std::string& name : ShippedNames()) {
    const ItemTemplate item =
        ItemTemplate::FromFile(ItemTemplate::FileIn(catalog_test::ShippedContent(), name));
    const host::Mesh mesh = item.BuildMesh();
    EXPECT_EQ(mesh.name, name);
    // Stops here for an empty mesh, since the bounds and indices checked below would mean nothing.
    ASSERT_FALSE(mesh.positions.empty()) << name;
    // Normals and colours run parallel to the positions, one of each per vertex.
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size()) << name;
    EXPECT_EQ(mesh.colors.size(), mesh.positions.size()) << name;
    EXPECT_EQ(mesh.indices.size() % 3, 0u) << name;
    // An index at or past the end would read outside the vertex arrays. The assertion ends the
    // test at the first one instead of reporting perhaps thousands.
    for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.positions.size()) << name;

    // Comparing the two sets checks both directions: no part's colour got lost in the merged mesh,
    // and no vertex carries a colour that no part has.
    std::set<std::string> wanted, got;
    // Both sides go through the same rounding to six decimals, so equal colours give equal keys.
    // The alpha of the vertex colours is not compared.
    auto key = [](float r, float g, float b) {
      return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    };
    for (const ItemPart& part : item.Parts)
      wanted.insert(key(part.color.x, part.color.y, part.color.z));
    for (const host::Vec4& c : mesh.colors) got.insert(key(c.x, c.y, c.z));
    EXPECT_EQ(got, wanted) << name;

    // The mesh is built at the recipe's own size, so the kind's scale has to be applied here. A
    // mesh 0.9 long at scale 1.5 measures 1.35, which lies between the two limits.
    const host::Vec3 size = mesh.bounds.Size() * item.Scale;
    const float longest = std::max({size.x, size.y, size.z});
    // Big enough to tap on a phone, small enough that two fit the hole's places (1.9 apart).
    EXPECT_GT(longest, 0.6f) << name;
    EXPECT_LT(longest, 1.8f) << name;
  }
}

TEST(ItemTemplateLoad, ReadsThroughResourcesOnceAndShares) {
  // Load takes a bare kind name and finds the file under this root, so the root must be set before
  // the first Load.
  host::Resources::SetContentRoot(catalog_test::ShippedContent());
  const ItemTemplate& apple = ItemTemplate::Load("apple");
  EXPECT_EQ(apple.Name, "apple");
  // Comparing addresses, not values, shows that the second call returns the same object and does
  // not read a second copy.
  EXPECT_EQ(&ItemTemplate::Load("apple"), &apple);
  EXPECT_THROW((void)ItemTemplate::Load("no-such-kind"), host::DataError);
}

TEST(ItemTemplateData, PartsKeepTheirShapeParametersAndPlacement) {
  // The cylinder sets every placement member and the prism sets none, so both the given values and
  // the defaults are seen. The prism's outline has a shoelace sum of -1, which means clockwise,
  // and is expected back in reverse order. The document holds no name, so the name can only come
  // from the path passed to the reader.
  const host::Json document = host::ParseJson(R"({
    "parts": [
      {"shape": "cylinder", "radius": 0.2, "height": 0.8, "segments": 6,
       "position": [1, 2, 3], "rotation": [90, 0, 0], "scale": [1, 2, 1], "color": [1, 0, 0.5]},
      {"shape": "prism", "outline": [[0, 0], [0, 1], [1, 0]], "depth": 0.3},
      {"shape": "star", "points": 6, "outerRadius": 0.5, "innerRadius": 0.2, "depth": 0.1}
    ],
    "scale": 1.5, "mass": 500, "drag": 0.5})",
                                              "items/thing.json");
  const ItemTemplate item = ItemTemplate::FromData(host::DataReader(document, "items/thing.json"));
  EXPECT_EQ(item.Name, "thing");
  ASSERT_EQ(item.Parts.size(), 3u);
  const ItemPart& cylinder = item.Parts[0];
  EXPECT_EQ(cylinder.shape, ItemPart::Shape::cylinder);
  EXPECT_FLOAT_EQ(cylinder.radius, 0.2f);
  EXPECT_FLOAT_EQ(cylinder.height, 0.8f);
  EXPECT_EQ(cylinder.segments, 6);
  EXPECT_EQ(cylinder.position, host::Vec3(1, 2, 3));
  EXPECT_EQ(cylinder.rotation, host::Vec3(90, 0, 0));
  EXPECT_EQ(cylinder.scale, host::Vec3(1, 2, 1));
  EXPECT_EQ(cylinder.color, host::Vec3(1, 0, 0.5f));
  // The clockwise outline is turned counter-clockwise.
  EXPECT_EQ(item.Parts[1].outline, (std::vector<host::Vec2>{{1, 0}, {0, 1}, {0, 0}}));
  // A part that leaves out its placement sits at the origin at its natural size.
  EXPECT_EQ(item.Parts[1].position, host::Vec3(0.0f));
  EXPECT_EQ(item.Parts[1].scale, host::Vec3(1.0f));
  EXPECT_EQ(item.Parts[2].points, 6);
  EXPECT_FLOAT_EQ(item.Scale, 1.5f);
}

// One faulty part and the message expected for it, without the leading file name, which the test
// adds.
struct BadCase {
  const char* part;  // one element of "parts"
  const char* error;
};

class ItemTemplateErrorTest : public testing::TestWithParam<BadCase> {};

// The error of reading `document` as the recipe "items/bad.json", or "no error".
std::string ErrorOf(const host::Json& document) {
  // Only a DataError is turned into text. Another exception type leaves the function and fails the
  // test, so a crash-like error cannot pass for a proper message.
  try {
    (void)ItemTemplate::FromData(host::DataReader(document, "items/bad.json"));
    // Returned as ordinary text, so a bad recipe that loads shows up as a mismatch with the
    // expected message.
    return "no error";
  } catch (const host::DataError& e) {
    // The string is copied into the result before the exception object goes away.
    return e.what();
  }
}

TEST_P(ItemTemplateErrorTest, NamesFileMemberAndProblem) {
  // The members around the part are valid, so the part is the only thing that can be refused.
  const std::string text = std::string(R"({"parts": [)") + GetParam().part +
                           R"(], "scale": 1, "mass": 500, "drag": 0.5})";
  EXPECT_EQ(ErrorOf(host::ParseJson(text, "items/bad.json")),
            std::string("items/bad.json: ") + GetParam().error);
}

// The outline cases each break one geometric rule. In the first crossing, (0,0)-(1,1) and
// (1,0)-(0,1) meet at (0.5, 0.5); in the second, the edge from (2,4) down to (2,0) only touches
// the bottom edge. Three points in a row fold back because the closing edge runs from (2,0) over
// the others to (0,0). The flat triangle has an area of only 5e-8. Numbers written with an
// exponent are read as floating point, hence "1000000000.0" in some messages.
INSTANTIATE_TEST_SUITE_P(
    Parts, ItemTemplateErrorTest,
    testing::Values(
        BadCase{R"({"shape": "blob"})", R"(parts[0].shape: unknown shape "blob")"},
        BadCase{R"({"shape": "sphere"})", R"(parts[0]: missing member "radius")"},
        BadCase{R"({"shape": "sphere", "radius": 1, "radisu": 2})",
                R"(parts[0]: unknown member "radisu" for shape sphere)"},
        BadCase{R"({"shape": "sphere", "radius": -1})",
                "parts[0].radius: expected a number from 0.001 to 100, got -1"},
        BadCase{R"({"shape": "box", "size": [1, 1]})", "parts[0].size: expected [x, y, z]"},
        BadCase{R"({"shape": "box", "size": [1, 1, 1], "color": [2, 0, 0]})",
                "parts[0].color[0]: expected a number from 0 to 1, got 2"},
        BadCase{R"({"shape": "capsule", "radius": 0.5, "height": 0.5})",
                "parts[0].height: a capsule's height (caps included) is at least twice its "
                "radius"},
        BadCase{R"({"shape": "prism", "outline": [[0, 0], [1, 1]], "depth": 1})",
                "parts[0].outline: expected 3 to 256 elements, got 2"},
        BadCase{R"({"shape": "star", "points": 5, "outerRadius": 0.2, "innerRadius": 0.3,
                    "depth": 0.1})",
                "parts[0].innerRadius: expected less than outerRadius"},
        // Recipes that used to load and then built an empty mesh (a crash in the contact
        // tests), or asked for gigabytes.
        BadCase{R"({"shape": "star", "points": 5, "outerRadius": 1e-7, "innerRadius": 5e-8,
                    "depth": 0.1})",
                "parts[0].outerRadius: expected a number from 0.001 to 100, got 1e-07"},
        BadCase{R"({"shape": "prism", "outline": [[0, 0], [1e-7, 0], [0, 1]], "depth": 0.2})",
                "parts[0].outline: points 0 and 1 lie within 1e-06 of each other and would merge"},
        BadCase{R"({"shape": "prism", "outline": [[0, 0], [1, 0], [1, 1], [1, 1.0000001]],
                    "depth": 0.2})",
                "parts[0].outline: points 2 and 3 lie within 1e-06 of each other and would merge"},
        BadCase{R"({"shape": "prism", "outline": [[0, 0], [1, 1], [1, 0], [0, 1]], "depth": 0.2})",
                "parts[0].outline: edges 0-1 and 2-3 cross or touch"},
        BadCase{R"({"shape": "prism", "outline": [[0, 0], [4, 0], [4, 4], [2, 4], [2, 0], [0, 4]],
                    "depth": 0.2})",
                "parts[0].outline: edges 0-1 and 3-4 cross or touch"},
        BadCase{R"({"shape": "prism", "outline": [[0, 0], [1, 0], [2, 0]], "depth": 0.2})",
                "parts[0].outline: the outline folds back on itself at point 0"},
        BadCase{R"({"shape": "prism", "outline": [[0, 0], [1, 0], [0.5, 1e-7]], "depth": 0.2})",
                "parts[0].outline: the outline encloses no area"},
        BadCase{R"({"shape": "sphere", "radius": 0.5, "segments": 2000000000})",
                "parts[0].segments: expected an integer from 3 to 64, got 2000000000"},
        BadCase{R"({"shape": "sphere", "radius": 0.5, "rings": 2147483647})",
                "parts[0].rings: expected an integer from 2 to 32, got 2147483647"},
        BadCase{R"({"shape": "star", "points": 100000000, "outerRadius": 0.5, "innerRadius": 0.2,
                    "depth": 0.1})",
                "parts[0].points: expected an integer from 3 to 64, got 100000000"},
        BadCase{R"({"shape": "roundedBox", "size": [1, 1, 1], "radius": 0.1, "segments": 1e9})",
                "parts[0].segments: expected an integer from 1 to 16, got 1000000000.0"},
        BadCase{R"({"shape": "heart", "width": 0.9, "depth": 0.2, "segments": 5})",
                "parts[0].segments: expected an integer from 12 to 128, got 5"},
        BadCase{R"({"shape": "box", "size": [1, 1e30, 1]})",
                "parts[0].size[1]: expected a number from 0.001 to 100, got 1e+30"},
        BadCase{R"({"shape": "box", "size": [1, 1, 1], "scale": [1, 0, 1]})",
                "parts[0].scale: expected components of a size from 0.01 to 100 (either sign), "
                "got 0"},
        BadCase{R"({"shape": "box", "size": [1, 1, 1], "position": [0, 1e9, 0]})",
                "parts[0].position[1]: expected a number from -100 to 100, got 1000000000.0"}),
    // Named after the error: "parts_0_shape_unknown_shape_blob".
    [](const testing::TestParamInfo<BadCase>& p) {
      // GoogleTest needs test names that are unique and free of punctuation. Two cases with the
      // same error text would get the same name, so each case needs a message of its own.
      return testing_support::IdentifierOf(p.param.error);
    });

// The kind's own members, and the count of its parts.
struct KindCase {
  std::string name;
  std::string members;  // after "parts"
  // How many copies of one valid box the recipe gets.
  size_t parts;
  // The expected message after the file name.
  std::string error;
};

// Lets GoogleTest print a failing case by its name instead of its bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class ItemKindErrorTest : public testing::TestWithParam<KindCase> {};

// Builds a kind from valid boxes, so that an error can come only from their number or from the
// members that follow them.
TEST_P(ItemKindErrorTest, NamesTheMemberAndItsRange) {
  std::string parts;
  for (size_t i = 0; i < GetParam().parts; ++i) {
    // The separator goes before every box but the first, as JSON allows no trailing comma.
    parts += std::string(i == 0 ? "" : ", ") + R"({"shape": "box", "size": [1, 1, 1]})";
  }
  EXPECT_EQ(ErrorOf(host::ParseJson(R"({"parts": [)" + parts + "], " + GetParam().members + "}",
                                    "items/bad.json")),
            "items/bad.json: " + GetParam().error);
}

// The first case is one part over the limit: MAX_PARTS + 1 is the 33 in its message. The limit
// also stands in that text as a plain 32, so changing MAX_PARTS means changing the message as
// well. The other cases use a single part, which keeps the count in range, and put one member just
// outside its own range or far beyond it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ItemKindErrorTest,
    testing::Values(KindCase{"TooManyParts", R"("scale": 1, "mass": 500, "drag": 0.5)",
                             ItemTemplate::MAX_PARTS + 1,
                             "parts: expected 1 to 32 elements, got 33"},
                    KindCase{"ZeroScale", R"("scale": 0, "mass": 500, "drag": 0.5)", 1,
                             "scale: expected a number from 0.01 to 100, got 0"},
                    KindCase{"HugeMass", R"("scale": 1, "mass": 1e12, "drag": 0.5)", 1,
                             "mass: expected a number from 0.01 to 100000, got 1000000000000.0"},
                    KindCase{"NegativeDrag", R"("scale": 1, "mass": 500, "drag": -1)", 1,
                             "drag: expected a number from 0 to 100, got -1"}),
    testing_support::CaseName());

// 300 000 parts are refused by their count, before a reader is made for any of them.
TEST(ItemTemplateData, ThreeHundredThousandPartsAreCountedFirst) {
  // Built in memory rather than as text, so no time goes into writing and parsing a huge string.
  host::Json document = {{"scale", 1}, {"mass", 500}, {"drag", 0.5}};
  // Made an array explicitly before the boxes are appended one by one.
  document["parts"] = host::Json::array();
  const host::Json part = {{"shape", "box"}, {"size", {1, 1, 1}}};
  for (int i = 0; i < 300000; ++i) document["parts"].push_back(part);
  // Each box is valid on its own, so the only possible complaint is the count, reported for the
  // whole array.
  EXPECT_EQ(ErrorOf(document), "items/bad.json: parts: expected 1 to 32 elements, got 300000");
}

// The smallest and busiest recipes the ranges allow still build a closed mesh with a volume,
// which a convex collider takes: what loads, builds.
struct EdgeCase {
  // The name of the case; `part` is the JSON of the single part under test.
  std::string name;
  std::string part;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.name;
}

class ItemRangeEdgeTest : public testing::TestWithParam<EdgeCase> {};

// The kind's scale and mass sit at their lowest allowed values of 0.01 and its drag at 0, so those
// limits are shown to load as well.
TEST_P(ItemRangeEdgeTest, BuildsAMeshWithAVolume) {
  const host::Json document = host::ParseJson(
      R"({"parts": [)" + GetParam().part + R"(], "scale": 0.01, "mass": 0.01, "drag": 0})",
      "items/edge.json");
  const ItemTemplate item = ItemTemplate::FromData(host::DataReader(document, "items/edge.json"));
  const host::Mesh mesh = item.BuildMesh();
  // Stops before the collider checks when there are no vertices to give them.
  ASSERT_FALSE(mesh.positions.empty());
  EXPECT_TRUE(host::MeshCollider::EnclosesVolume(mesh.positions));
  // A solid needs at least four corners, those of a tetrahedron. Fewer would mean that the
  // reduction had merged a tiny part into a flat shape or a point.
  EXPECT_GE(host::MeshCollider::ReduceHull(mesh.positions).size(), 4u);
  EXPECT_LT(mesh.positions.size(), 40000u);  // the busiest part stays a few thousand vertices
}

// The tiny cases test tolerances: the box is 0.001 * 0.01 = 0.00001 across in the mesh, far below
// the 1e-06 to 100 span a fixed limit might assume for ordinary parts. The star's negative x scale
// also mirrors it. The busiest cases take the highest sample counts allowed. The capsule's height
// is exactly twice its radius, the least its rule accepts, which leaves no straight side between
// the caps.
INSTANTIATE_TEST_SUITE_P(
    Parts, ItemRangeEdgeTest,
    testing::Values(
        EdgeCase{"TinyBox", R"({"shape": "box", "size": [0.001, 0.001, 0.001],
                                "scale": [0.01, 0.01, 0.01]})"},
        EdgeCase{"TinyStarOfMostPoints",
                 R"({"shape": "star", "points": 64, "outerRadius": 0.002, "innerRadius": 0.001,
                     "depth": 0.001, "scale": [-0.01, 0.01, 0.01]})"},
        EdgeCase{"TinyHeartOfMostSamples",
                 R"({"shape": "heart", "width": 0.001, "depth": 0.001, "segments": 128})"},
        EdgeCase{"TinyHeartOfFewestSamples",
                 R"({"shape": "heart", "width": 0.001, "depth": 0.001, "segments": 12})"},
        EdgeCase{"TinyTriangle", R"({"shape": "prism", "outline": [[0, 0], [0.001, 0], [0, 0.001]],
                                    "depth": 0.001})"},
        EdgeCase{"BusiestSphere",
                 R"({"shape": "sphere", "radius": 0.001, "segments": 64, "rings": 32})"},
        EdgeCase{"BusiestRoundedBox",
                 R"({"shape": "roundedBox", "size": [1, 1, 1], "radius": 0.2, "segments": 16})"},
        EdgeCase{"BusiestTorus",
                 R"({"shape": "torus", "radius": 0.001, "tube": 0.001, "segments": 64})"},
        EdgeCase{"ThinCapsule",
                 R"({"shape": "capsule", "radius": 0.001, "height": 0.002, "segments": 64})"}),
    testing_support::CaseName());

// Every sample count a heart may have gives an outline the mesh builder can extrude.
TEST(ItemTemplateData, EveryHeartSampleCountInRangeLoads) {
  // Both ends are included and match the range of 12 to 128 named in the loader's error for a
  // heart. A change of that range has to be made here too, or the new counts go untested.
  for (int segments = 12; segments <= 128; ++segments) {
    const host::Json document = host::ParseJson(
        R"({"parts": [{"shape": "heart", "width": 0.9, "depth": 0.2, "segments": )" +
            std::to_string(segments) + R"(}], "scale": 1, "mass": 500, "drag": 0.5})",
        "items/heart.json");
    // An expectation rather than an assertion, so one run lists every count that fails instead of
    // stopping at the first.
    EXPECT_NO_THROW((void)ItemTemplate::FromData(host::DataReader(document, "items/heart.json")))
        << segments;
  }
}

TEST(ItemTemplateData, AnItemNeedsParts) {
  // The other members are valid, so the empty list is what must be refused. Only the type of the
  // error is checked here, not its text.
  const host::Json document =
      host::ParseJson(R"({"parts": [], "scale": 1, "mass": 500, "drag": 0.5})", "items/x.json");
  EXPECT_THROW((void)ItemTemplate::FromData(host::DataReader(document, "items/x.json")),
               host::DataError);
}

}  // namespace
