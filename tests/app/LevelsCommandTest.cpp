// `plumvale levels ...`, run as the built program on fixture content roots.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/LevelDataBase.h"
#include "host/Files.h"
#include "host/PrefStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using testing_support::TempDir;

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

Names Lines(const std::string& text) {
  Names lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Runs the program with `args`; its output goes through files of a scratch folder.
Outcome RunPlumvale(const Names& args) {
  EXPECT_TRUE(fs::exists(PLUMVALE_BINARY)) << PLUMVALE_BINARY << ": build the plumvale target";
  const TempDir scratch;
  std::string command = Quote(PLUMVALE_BINARY);
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " >" + Quote((scratch / "out").string()) + " 2>" + Quote((scratch / "err").string());
  const int status = std::system(command.c_str());
  Outcome outcome;
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = host::Files::ReadText(scratch / "out").value_or("");
  outcome.err = host::Files::ReadText(scratch / "err").value_or("");
  return outcome;
}

fs::path Fixture(const std::string& name) {
  return fs::path(PLUMVALE_FIXTURES_DIR) / name;
}

// A writable copy of a fixture content root.
class ContentCopy {
 public:
  explicit ContentCopy(const std::string& fixture) {
    fs::copy(Fixture(fixture), dir_.Path(), fs::copy_options::recursive);
  }
  std::string Root() const { return dir_.Path().string(); }
  LevelDataBase Catalogue() const { return LevelDataBase::FromFile(LevelDataBase::FileIn(Root())); }

 private:
  TempDir dir_;
};

TEST(LevelsValidate, ShippedCatalogueIsFine) {
  const fs::path shipped = PLUMVALE_DEFAULT_CONTENT_DIR;
  const Outcome run = RunPlumvale({"levels", "validate", "--content", shipped.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  const LevelDataBase catalogue = LevelDataBase::FromFile(LevelDataBase::FileIn(shipped));
  EXPECT_EQ(run.out, "ok: " + std::to_string(catalogue.Count()) + " levels\n");
  EXPECT_EQ(run.err, "");
}

TEST(LevelsValidate, BrokenCatalogueGivesOneLinePerProblem) {
  const std::string root = Fixture("levels-broken").string();
  const std::string levels = root + "/DataBases/Levels.json: ";
  const Outcome run = RunPlumvale({"levels", "validate", "--content", root});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Lines(run.err),
            (Names{levels + "Levels[0]: tutorial level of 2 kinds, but scenes/GamePlay.json has 1 "
                            "TutorialPlaces (one per kind needed)",
                   levels + "Levels[1].Name: expected \"Level 2\", got \"Second\"",
                   levels + "Levels[1].Items[1]: unknown item template \"pear-2\"",
                   levels + "Levels[2].Items[1]: null item template",
                   levels + "Levels[2].TrippleItems: no item kinds: the level cannot be played "
                            "in mode Tripple",
                   root + "/DataBases/Informations.json: missing member \"CLEAR_BOXES_PRICE\""}));
}

TEST(LevelsValidate, UnreadableCatalogueIsOneLine) {
  const std::string root = Fixture("levels-missing-member").string();
  const Outcome run = RunPlumvale({"levels", "validate", "--content", root});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(Lines(run.err), (Names{root + "/DataBases/Levels.json: Levels[1]: missing member "
                                          "\"TrippleItems\""}));
}

// --- operations that rewrite the catalogue ---

struct EditCase {
  const char* name;
  Names args;      // after "levels"
  int code;        // exit code after the validation
  Names errLines;  // problems, with "FILE: " left off
  std::function<void(const LevelDataBase&)> check;
};

class LevelsEditTest : public testing::TestWithParam<EditCase> {};

TEST_P(LevelsEditTest, RewritesRenumbersAndValidates) {
  const ContentCopy content("levels-small");
  Names args = {"levels"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  args.insert(args.end(), {"--content", content.Root()});
  const Outcome run = RunPlumvale(args);

  EXPECT_EQ(run.code, GetParam().code) << run.out << run.err;
  const std::string file = LevelDataBase::FileIn(content.Root()).string();
  Names expected;
  for (const std::string& line : GetParam().errLines) expected.push_back(file + ": " + line);
  EXPECT_EQ(Lines(run.err), expected);
  const LevelDataBase catalogue = content.Catalogue();
  EXPECT_NE(run.out.find("wrote " + std::to_string(catalogue.Count()) + " levels to " + file),
            std::string::npos)
      << run.out;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    EXPECT_EQ(catalogue.At(i).Name, "Level " + std::to_string(i + 1));
  }
  GetParam().check(catalogue);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, LevelsEditTest,
    testing::Values(
        EditCase{"AddLevel",
                 {"add-level", "--items", "star,duck", "--tripple", "duck", "--time", "60"},
                 0,
                 {},
                 [](const LevelDataBase& c) {
                   ASSERT_EQ(c.Count(), 3);
                   EXPECT_EQ(c.At(2).Items, (Names{"star", "duck"}));
                   EXPECT_EQ(c.At(2).TrippleItems, (Names{"duck"}));
                   EXPECT_FLOAT_EQ(c.At(2).GoldenTime, 60.0f);
                 }},
        EditCase{"AddLevelDerivesTheTripleList",
                 {"add-level", "--items", "apple,star"},
                 0,
                 {},
                 [](const LevelDataBase& c) {
                   EXPECT_EQ(c.At(2).TrippleItems, (Names{"apple", "star"}));
                 }},
        EditCase{"AddLevelWithAnUnknownKind",
                 {"add-level", "--items", "apple,plum"},
                 1,
                 {"Levels[2].Items[1]: unknown item template \"plum\"",
                  "Levels[2].TrippleItems[1]: unknown item template \"plum\""},
                 [](const LevelDataBase& c) { EXPECT_EQ(c.Count(), 3); }},
        EditCase{"AddTrippleLevelHasNoPairList",
                 {"add-tripple-level", "--items", "star,duck", "--time", "12.5"},
                 1,
                 {"Levels[2].Items: no item kinds: the level cannot be played in mode Normal"},
                 [](const LevelDataBase& c) {
                   EXPECT_EQ(c.At(2).TrippleItems, (Names{"star", "duck"}));
                   EXPECT_FLOAT_EQ(c.At(2).GoldenTime, 12.5f);
                 }},
        EditCase{"UpgradeTrippleLevelInRange",
                 {"upgrade-tripple-level", "--index", "1", "--items", "star", "--time", "5"},
                 0,
                 {},
                 [](const LevelDataBase& c) {
                   ASSERT_EQ(c.Count(), 2);
                   EXPECT_EQ(c.At(1).TrippleItems, (Names{"star"}));
                   EXPECT_FLOAT_EQ(c.At(1).GoldenTime, 20.0f);
                 }},
        EditCase{"AddTrippleWithIndexBeyondTheEnd",
                 {"add-tripple-with-index", "--index", "9", "--items", "apple,duck"},
                 0,
                 {},
                 [](const LevelDataBase& c) {
                   ASSERT_EQ(c.Count(), 3);
                   EXPECT_EQ(c.At(2).Items, (Names{"apple", "duck"}));
                   EXPECT_EQ(c.At(2).TrippleItems, (Names{"apple", "duck"}));
                 }},
        EditCase{"DeleteTripples",
                 {"delete-tripples"},
                 1,
                 {"Levels[1].TrippleItems: no item kinds: the level cannot be played in mode "
                  "Tripple"},
                 [](const LevelDataBase& c) { EXPECT_EQ(c.At(0).TrippleItems.size(), 3u); }},
        EditCase{"CalculateTripple",
                 {"calculate-tripple"},
                 0,
                 {},
                 [](const LevelDataBase& c) {
                   EXPECT_EQ(c.At(1).TrippleItems, (Names{"duck", "apple"}));
                 }}),
    [](const testing::TestParamInfo<EditCase>& p) { return std::string(p.param.name); });

TEST(LevelsTools, CalculateTripplePrintsOneLinePerLevel) {
  const ContentCopy content("levels-small");
  const Outcome run = RunPlumvale({"levels", "calculate-tripple", "--content", content.Root()});
  EXPECT_EQ(run.code, 0) << run.err;
  const Names lines = Lines(run.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Level 0 , normal items: 3 , tripple items: 3");
  EXPECT_EQ(lines[1], "Level 1 , normal items: 2 , tripple items: 2");
}

TEST(LevelsTools, SearchForNullItemsListsEmptyEntriesAndChangesNothing) {
  const ContentCopy content("levels-broken");
  const std::string before = *host::Files::ReadText(LevelDataBase::FileIn(content.Root()));
  const Outcome run = RunPlumvale({"levels", "search-null-items", "--content", content.Root()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "Level 2 Item 1 is null.\n");
  EXPECT_EQ(*host::Files::ReadText(LevelDataBase::FileIn(content.Root())), before);
}

TEST(LevelsTools, UnlockAllWritesTheDoneFlagsOfTheDataDirectory) {
  const TempDir data;
  const Outcome run =
      RunPlumvale({"levels", "unlock-all", "--content", Fixture("levels-small").string(),
                   "--data-dir", data.Path().string()});
  EXPECT_EQ(run.code, 0) << run.err;
  host::PrefStore store(data / "prefs" / "prefs.sqlite3");
  EXPECT_EQ(store.GetInt("Level 1IsDone"), 1);
  EXPECT_EQ(store.GetInt("Level 2IsDone"), 1);
  EXPECT_FALSE(store.HasKey("Level 3IsDone"));
}

TEST(LevelsTools, MissingArgumentsAreRefusedWithoutWriting) {
  const ContentCopy content("levels-small");
  const std::string before = *host::Files::ReadText(LevelDataBase::FileIn(content.Root()));
  const Outcome run = RunPlumvale(
      {"levels", "upgrade-tripple-level", "--items", "star", "--content", content.Root()});
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.err.find("--index"), std::string::npos) << run.err;
  EXPECT_EQ(*host::Files::ReadText(LevelDataBase::FileIn(content.Root())), before);
}

}  // namespace
