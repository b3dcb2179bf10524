#include "core/ItemTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "host/Errors.h"
#include "host/Files.h"
#include "host/Json.h"
#include "host/Resources.h"
#include "support/CaseNames.h"
#include "tests/core/CatalogTestSupport.h"

namespace {

std::vector<std::string> ShippedNames() {
  std::vector<std::string> names;
  for (const std::string& file : host::Files::ListDirectory(
           catalog_test::ShippedContent() / "items", host::Files::Entries::Files)) {
    if (file.ends_with(".json")) names.push_back(file.substr(0, file.size() - 5));
  }
  return names;
}

TEST(ShippedItems, FortyOrMoreKindsLoadWithTheirPhysicalSettings) {
  const std::vector<std::string> names = ShippedNames();
  ASSERT_GE(names.size(), 40u);
  for (const std::string& name : names) {
    const ItemTemplate item =
        ItemTemplate::FromFile(ItemTemplate::FileIn(catalog_test::ShippedContent(), name));
    EXPECT_EQ(item.Name, name);
    EXPECT_FALSE(item.Parts.empty()) << name;
    EXPECT_FLOAT_EQ(item.Mass, 500.0f) << name;
    EXPECT_FLOAT_EQ(item.Drag, 0.5f) << name;
    EXPECT_GT(item.Scale, 0.0f) << name;
    EXPECT_EQ(item.Tag, "Item");
  }
}

// Two kinds built from the same shapes in the same colours would look alike on the board.
TEST(ShippedItems, NoTwoKindsShareShapesAndColours) {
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
    ASSERT_FALSE(mesh.positions.empty()) << name;
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size()) << name;
    EXPECT_EQ(mesh.colors.size(), mesh.positions.size()) << name;
    EXPECT_EQ(mesh.indices.size() % 3, 0u) << name;
    for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.positions.size()) << name;

    std::set<std::string> wanted, got;
    auto key = [](float r, float g, float b) {
      return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    };
    for (const ItemPart& part : item.Parts)
      wanted.insert(key(part.color.x, part.color.y, part.color.z));
    for (const host::Vec4& c : mesh.colors) got.insert(key(c.x, c.y, c.z));
    EXPECT_EQ(got, wanted) << name;

    const host::Vec3 size = mesh.bounds.Size() * item.Scale;
    const float longest = std::max({size.x, size.y, size.z});
    // Big enough to tap on a phone, small enough that two fit the hole's places (1.9 apart).
    EXPECT_GT(longest, 0.6f) << name;
    EXPECT_LT(longest, 1.8f) << name;
  }
}

TEST(ItemTemplateLoad, ReadsThroughResourcesOnceAndShares) {
  host::Resources::SetContentRoot(catalog_test::ShippedContent());
  const ItemTemplate& apple = ItemTemplate::Load("apple");
  EXPECT_EQ(apple.Name, "apple");
  EXPECT_EQ(&ItemTemplate::Load("apple"), &apple);
  EXPECT_THROW((void)ItemTemplate::Load("no-such-kind"), host::DataError);
}

TEST(ItemTemplateData, PartsKeepTheirShapeParametersAndPlacement) {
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
  EXPECT_EQ(item.Parts[1].position, host::Vec3(0.0f));
  EXPECT_EQ(item.Parts[1].scale, host::Vec3(1.0f));
  EXPECT_EQ(item.Parts[2].points, 6);
  EXPECT_FLOAT_EQ(item.Scale, 1.5f);
}

struct BadCase {
  const char* part;  // one element of "parts"
  const char* error;
};

class ItemTemplateErrorTest : public testing::TestWithParam<BadCase> {};

TEST_P(ItemTemplateErrorTest, NamesFileMemberAndProblem) {
  const std::string text = std::string(R"({"parts": [)") + GetParam().part +
                           R"(], "scale": 1, "mass": 500, "drag": 0.5})";
  const host::Json document = host::ParseJson(text, "items/bad.json");
  try {
    (void)ItemTemplate::FromData(host::DataReader(document, "items/bad.json"));
    FAIL() << "no error";
  } catch (const host::DataError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("items/bad.json: ") + GetParam().error);
  }
}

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
                "parts[0].innerRadius: expected less than outerRadius"}),
    // Named after the error: "parts_0_shape_unknown_shape_blob".
    [](const testing::TestParamInfo<BadCase>& p) {
      return testing_support::IdentifierOf(p.param.error);
    });

TEST(ItemTemplateData, AnItemNeedsParts) {
  const host::Json document =
      host::ParseJson(R"({"parts": [], "scale": 1, "mass": 500, "drag": 0.5})", "items/x.json");
  EXPECT_THROW((void)ItemTemplate::FromData(host::DataReader(document, "items/x.json")),
               host::DataError);
}

}  // namespace
