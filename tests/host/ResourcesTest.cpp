/*
 * Checks the loading of JSON files from a content folder into typed assets that are cached after
 * their first load. The tests write files under a temporary root and load them by path, and the
 * loader hands the parsed data to the asset type's FromData. Root and cache are shared by the
 * whole process, so the fixture clears the cache before and after each test and puts the previous
 * root back.
 */
#include "host/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/Errors.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

// A small asset: the names of the levels of a catalogue.
struct LevelNames {
  std::vector<std::string> names;
  // Lets a test tell a cached answer from a fresh build. It is static because the loader, not the
  // test, creates the objects, and SetUp sets it back to 0.
  static inline int builds = 0;

  static LevelNames FromData(const host::DataReader& data) {
    // Counted before any member is read, so a build that throws halfway counts too.
    ++builds;
    LevelNames result;
    for (const auto& level : data.Array("Levels")) result.names.push_back(level.String("Name"));
    return result;
  }
};

// Another asset type over the same file, built separately.
struct LevelCount {
  size_t count = 0;
  static LevelCount FromData(const host::DataReader& data) { return {data.Array("Levels").size()}; }
};

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = host::Resources::ContentRoot();
    host::Resources::SetContentRoot(content_.Path());
    // Several tests use the same path, and an asset left in the cache would be returned in place
    // of the file this test writes.
    host::Resources::ClearCache();
    LevelNames::builds = 0;
  }
  void TearDown() override {
    host::Resources::ClearCache();
    host::Resources::SetContentRoot(previousRoot_);
  }

  // Takes the path as Load does, without the extension, and replaces a file that is already there.
  std::filesystem::path Put(const std::string& resourcePath, const std::string& text) {
    const auto file = content_ / (resourcePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
    // statement, so the text is on disk before a load.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  TempDir content_;
  std::filesystem::path previousRoot_;
};

TEST_F(ResourcesTest, AssetIsBuiltOncePerProcess) {
  Put("DataBases/Levels", R"({"Levels": [{"Name": "Meadow"}, {"Name": "Orchard"}]})");
  const LevelNames& first = host::Resources::Load<LevelNames>("DataBases/Levels");
  EXPECT_EQ(first.names, (std::vector<std::string>{"Meadow", "Orchard"}));
  Put("DataBases/Levels", R"({"Levels": []})");  // not read again
  const LevelNames& second = host::Resources::Load<LevelNames>("DataBases/Levels");
  // Equal addresses show that both calls gave the same object and not two equal copies.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(LevelNames::builds, 1);
  EXPECT_EQ(second.names.size(), 2u);
  // Another type is another asset, read from the file as it is now.
  EXPECT_EQ(host::Resources::Load<LevelCount>("DataBases/Levels").count, 0u);

  host::Resources::ClearCache();
  EXPECT_TRUE(host::Resources::Load<LevelNames>("DataBases/Levels").names.empty());
  EXPECT_EQ(LevelNames::builds, 2);
}

TEST_F(ResourcesTest, PathOfAndRawJsonKeepTheMemberOrder) {
  const auto file = Put("config", R"({"b":1,"a":{"z":true,"y":null}})");
  EXPECT_EQ(host::Resources::PathOf("config"), file);
  // A JSON type that sorts its members would put "a" before "b" and "y" before "z".
  EXPECT_EQ(host::Resources::LoadJson("config").dump(), R"({"b":1,"a":{"z":true,"y":null}})");
}

struct LoadFailure {
  const char* name;
  std::optional<std::string> text;  // nothing: no file
  std::string problem;              // what follows "FILE: "
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from ResourcesTest.
class ResourcesErrorTest : public ResourcesTest, public testing::WithParamInterface<LoadFailure> {};

TEST_P(ResourcesErrorTest, ErrorNamesTheFileAndTheProblem) {
  const auto file = content_ / "DataBases/Levels.json";
  if (GetParam().text) Put("DataBases/Levels", *GetParam().text);
  try {
    host::Resources::Load<LevelNames>("DataBases/Levels");
    FAIL() << "loaded";
  } catch (const host::DataError& e) {
    // The whole text is compared, so the path must be spelled just as the loader spells it. Array
    // places count from 0: the second level without a name is reported as Levels[1].
    EXPECT_EQ(std::string(e.what()), file.string() + ": " + GetParam().problem);
  }
  // A failed load keeps nothing: once the file is right, it loads.
  Put("DataBases/Levels", R"({"Levels": [{"Name": "Meadow"}]})");
  // The cache is not cleared in between, so a remembered failure would show here.
  EXPECT_EQ(host::Resources::Load<LevelNames>("DataBases/Levels").names.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourcesErrorTest,
    testing::Values(
        LoadFailure{"MissingFile", std::nullopt, "no such file"},
        LoadFailure{"MalformedJson", "{\n  \"Levels\": [\n    {\"Name\": \"a\",}\n  ]\n}",
                    "malformed JSON at line 3, column 18: syntax error while parsing object key - "
                    "unexpected '}'; expected string literal"},
        LoadFailure{"TruncatedJson", "{\"Levels\": [",
                    "malformed JSON at line 1, column 13: "
                    "syntax error while parsing value - unexpected end of input; expected '[', "
                    "'{', or a literal"},
        LoadFailure{"MissingMember", R"({"Levels": [{"Name": "a"}, {"name": "b"}]})",
                    "Levels[1]: missing member \"Name\""},
        LoadFailure{"WrongType", R"({"Levels": [{"Name": ["a"]}]})",
                    "Levels[0].Name: expected string, got array"}),
    [](const testing::TestParamInfo<LoadFailure>& p) { return p.param.name; });

}  // namespace
