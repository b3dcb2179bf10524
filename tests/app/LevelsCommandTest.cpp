// `plumvale levels ...`, run as the built program on fixture content roots.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/LevelDataBase.h"
#include "host/Files.h"
#include "host/PrefStore.h"
#include "host/backends/sqlite/SqlitePrefStore.h"
#include "support/DamagedStore.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using testing_support::Lines;
using testing_support::ProgramRun;
using testing_support::RunPlumvale;
using testing_support::TempDir;

// Tests that only read run the program on this folder directly. Tests whose command may rewrite
// the catalogue go through ContentCopy, so the fixture stays the same for the next test.
fs::path Fixture(const std::string& name) {
  return fs::path(PLUMVALE_FIXTURES_DIR) / name;
}

// A writable copy of a fixture content root.
class ContentCopy {
 public:
  // The recursive copy puts the fixture's contents straight into the temporary folder, so that
  // folder itself serves as the content root. A failed copy throws and ends the test before a
  // command can run on half a root.
  explicit ContentCopy(const std::string& fixture) {
    fs::copy(Fixture(fixture), dir_.Path(), fs::copy_options::recursive);
  }
  std::string Root() const { return dir_.Path().string(); }
  fs::path File() const { return LevelDataBase::FileIn(Root()); }
  // A file that cannot be read gives empty text, so a command that removed a non-empty catalogue
  // still shows up as a difference from the text read before it.
  std::string Text() const { return host::Files::ReadText(File()).value_or(""); }
  // Loads the file again on each call, so a call made after a command sees what that command left
  // on disk.
  LevelDataBase Catalogue() const { return LevelDataBase::FromFile(File()); }
  // Runs `plumvale levels ARGS... --content ROOT`.
  ProgramRun RunLevels(const Names& args) const {
    // `args` starts with the subcommand: {"calculate-tripple"} becomes `levels calculate-tripple
    // --content ROOT`. The root comes last, after the subcommand's own options.
    Names all = {"levels"};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--content", Root()});
    return RunPlumvale(all);
  }

 private:
  // Being a member, the folder already exists when the constructor body copies into it, and it
  // lives as long as the paths handed out by Root() and File() are needed.
  TempDir dir_;
};

TEST(LevelsValidate, ShippedCatalogueIsFine) {
  const fs::path shipped = PLUMVALE_DEFAULT_CONTENT_DIR;
  const ProgramRun run = RunPlumvale({"levels", "validate", "--content", shipped.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  // The expected count is loaded from the same catalogue, so adding or removing shipped levels
  // needs no change here.
  const LevelDataBase catalogue = LevelDataBase::FromFile(LevelDataBase::FileIn(shipped));
  EXPECT_EQ(run.out, "ok: " + std::to_string(catalogue.Count()) + " levels\n");
  EXPECT_EQ(run.err, "");
}

// One run has to report all the problems and not stop at the first, with everything on standard
// error and nothing on standard output.
TEST(LevelsValidate, BrokenCatalogueGivesOneLinePerProblem) {
  const std::string root = Fixture("levels-broken").string();
  const std::string levels = root + "/DataBases/Levels.json: ";
  const ProgramRun run = RunPlumvale({"levels", "validate", "--content", root});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  // The whole list is compared, so an extra, missing or reordered line fails. Paths count levels
  // from 0 while names count from 1, which is why Levels[1] is expected to be called "Level 2".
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

// Look-alike kinds count as a problem for the exit code: the run ends with 1 although this is the
// only line reported.
TEST(LevelsValidate, WarnsForTwoLookAlikeKindsInOneLevel) {
  // Level 2 holds an apple and a tomato of the same recipe a shade of red apart; level 1 holds
  // the apple alone with the star.
  const std::string root = Fixture("levels-lookalike").string();
  const ProgramRun run = RunPlumvale({"levels", "validate", "--content", root});
  EXPECT_EQ(run.code, 1);
  const Names lines = Lines(run.err);
  // An assertion that stops the test, because lines[0] is read next.
  ASSERT_EQ(lines.size(), 1u) << run.err;
  // Only the start of the line is fixed; whatever follows the overlap figure is left free.
  EXPECT_TRUE(lines[0].starts_with(root + "/DataBases/Levels.json: Levels[1]: item kinds "
                                          "\"apple\" and \"tomato\" look alike from the play "
                                          "camera with normal vision, protanopia, deuteranopia, "
                                          "tritanopia (silhouette overlap 1.00"))
      << lines[0];
}

// A missing member keeps the catalogue from loading, so a single line naming the level and the
// member is expected in place of a list of problems.
TEST(LevelsValidate, UnreadableCatalogueIsOneLine) {
  const std::string root = Fixture("levels-missing-member").string();
  const ProgramRun run = RunPlumvale({"levels", "validate", "--content", root});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(Lines(run.err), (Names{root + "/DataBases/Levels.json: Levels[1]: missing member "
                                          "\"TrippleItems\""}));
}

// --- operations that rewrite the catalogue ---

// The fixture's members that the tools do not know, which every rewrite keeps.
constexpr const char* VERSION_MEMBER = "\"Version\": 3";
// Both members are searched for as raw text, so the single space after the colon matters as much
// as the value.
constexpr const char* NOTE_MEMBER = "\"Note\": \"the first without a tutorial\"";

// One run of an editing command on a fresh copy of the small fixture, with the outcome expected of
// it.
struct EditCase {
  const char* name;
  Names args;      // after "levels"
  // Independent of `written`: a change may be saved and still exit with 1, as when delete-tripples
  // leaves a level without triple kinds.
  int code;        // exit code after the validation
  Names errLines;  // problems, with "FILE: " left off
  bool written;    // whether the catalogue file was rewritten (else it is left as it was)
  // Runs only for cases that write. It gets the catalogue loaded again from disk, and the raw text
  // for what loading hides, such as how a number is spelled.
  std::function<void(const LevelDataBase&, const std::string& text)> check = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EditCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelsEditTest : public testing::TestWithParam<EditCase> {};

// Runs the command, compares its exit code and error lines, then takes one of two paths: the file
// is unchanged to the byte, or it was rewritten and must load, be numbered in order and keep the
// members unknown to the tools.
TEST_P(LevelsEditTest, WritesOnlyACatalogueThatLoadsAndPlays) {
  const ContentCopy content("levels-small");
  const fs::path file = content.File();
  const std::string before = content.Text();
  const ProgramRun run = content.RunLevels(GetParam().args);

  EXPECT_EQ(run.code, GetParam().code) << run.out << run.err;
  // Each expected line gets the path of this case's temporary copy, which is not known when the
  // cases are built. The closing "not written" line carries the same prefix.
  Names expected;
  for (const std::string& line : GetParam().errLines)
    expected.push_back(file.string() + ": " + line);
  EXPECT_EQ(Lines(run.err), expected);
  const std::string text = *host::Files::ReadText(file);
  const LevelDataBase catalogue = content.Catalogue();
  // A refused edit must neither touch the file nor claim to have written it. The return skips the
  // checks below, so `check` has no effect in such a case.
  if (!GetParam().written) {
    EXPECT_EQ(text, before);
    EXPECT_EQ(run.out.find("wrote"), std::string::npos) << run.out;
    return;
  }
  EXPECT_NE(
      run.out.find("wrote " + std::to_string(catalogue.Count()) + " levels to " + file.string()),
      std::string::npos)
      << run.out;
  // Names follow position after every rewrite: index 0 is "Level 1", index 2 is "Level 3".
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    EXPECT_EQ(catalogue.At(i).Name, "Level " + std::to_string(i + 1));
  }
  EXPECT_NE(text.find(VERSION_MEMBER), std::string::npos) << text;
  EXPECT_NE(text.find(NOTE_MEMBER), std::string::npos) << text;
  // Calling an empty std::function would throw, hence the test for cases that give no check.
  if (GetParam().check) GetParam().check(catalogue, text);
}

// The small fixture holds two levels, so an added one gets index 2, which is the Levels[2] in the
// expected messages.
INSTANTIATE_TEST_SUITE_P(
    Operations, LevelsEditTest,
    testing::Values(
        EditCase{"AddLevel",
                 {"add-level", "--items", "star,duck", "--tripple", "duck", "--time", "60"},
                 0,
                 {},
                 true,
                 [](const LevelDataBase& c, const std::string& text) {
                   // Guards At(2) below. It leaves only this lambda on failure, not the test that
                   // called it.
                   ASSERT_EQ(c.Count(), 3);
                   EXPECT_EQ(c.At(2).Items, (Names{"star", "duck"}));
                   EXPECT_EQ(c.At(2).TrippleItems, (Names{"duck"}));
                   EXPECT_FLOAT_EQ(c.At(2).GoldenTime, 60.0f);
                   // The closing comma is part of the match: it accepts 60 but not 60.0.
                   EXPECT_NE(text.find("\"GoldenTime\": 60,"), std::string::npos) << text;
                 }},
        EditCase{"AddLevelDerivesTheTripleList",
                 {"add-level", "--items", "apple,star"},
                 0,
                 {},
                 true,
                 [](const LevelDataBase& c, const std::string&) {
                   // Without --tripple the item list is used for both modes. That is why the next
                   // case reports its one unknown kind twice, once for each list.
                   EXPECT_EQ(c.At(2).TrippleItems, (Names{"apple", "star"}));
                 }},
        EditCase{"AddLevelWithAnUnknownKind",
                 {"add-level", "--items", "apple,plum"},
                 1,
                 {"Levels[2].Items[1]: unknown item template \"plum\"",
                  "Levels[2].TrippleItems[1]: unknown item template \"plum\"",
                  "not written: 2 problems above break the changed catalogue"},
                 false},
        EditCase{"AddLevelWithAnEmptyItemName",
                 {"add-level", "--items", ""},
                 1,
                 {"Levels[2].Items[0]: null item template",
                  "Levels[2].TrippleItems[0]: null item template",
                  "not written: 2 problems above break the changed catalogue"},
                 false},
        EditCase{"AddTrippleLevelHasNoPairList",
                 {"add-tripple-level", "--items", "star,duck", "--time", "12.3"},
                 1,
                 {"Levels[2].Items: no item kinds: the level cannot be played in mode Normal"},
                 true,
                 [](const LevelDataBase& c, const std::string& text) {
                   // This command fills the triple list alone. The empty pair list is reported and
                   // gives exit code 1, yet does not block the write. In the next case two
                   // problems are listed but only one, the unknown kind, is counted as breaking
                   // the catalogue.
                   EXPECT_EQ(c.At(2).TrippleItems, (Names{"star", "duck"}));
                   EXPECT_FLOAT_EQ(c.At(2).GoldenTime, 12.3f);
                   // The float nearest to 12.3 is about 12.3000002, so this fails if the stored
                   // value is written with all its digits in place of the short form.
                   EXPECT_NE(text.find("\"GoldenTime\": 12.3,"), std::string::npos) << text;
                 }},
        EditCase{"AddTrippleLevelWithAnUnknownKind",
                 {"add-tripple-level", "--items", "star,plum", "--time", "5"},
                 1,
                 {"Levels[2].Items: no item kinds: the level cannot be played in mode Normal",
                  "Levels[2].TrippleItems[1]: unknown item template \"plum\"",
                  "not written: 1 problem above breaks the changed catalogue"},
                 false},
        EditCase{"UpgradeTrippleLevelInRange",
                 {"upgrade-tripple-level", "--index", "1", "--items", "star", "--time", "5"},
                 0,
                 {},
                 true,
                 [](const LevelDataBase& c, const std::string&) {
                   // An index that exists changes the level in place, so the count stays at 2. The
                   // given time of 5 is not taken over: the level's time is 20 afterwards.
                   ASSERT_EQ(c.Count(), 2);
                   EXPECT_EQ(c.At(1).TrippleItems, (Names{"star"}));
                   EXPECT_FLOAT_EQ(c.At(1).GoldenTime, 20.0f);
                 }},
        EditCase{"UpgradeTrippleLevelWithAnUnknownKind",
                 {"upgrade-tripple-level", "--index", "0", "--items", "apple,plum"},
                 1,
                 {"Levels[0].TrippleItems[1]: unknown item template \"plum\"",
                  "not written: 1 problem above breaks the changed catalogue"},
                 false},
        EditCase{"AddTrippleWithIndexBeyondTheEnd",
                 {"add-tripple-with-index", "--index", "9", "--items", "apple,duck"},
                 0,
                 {},
                 true,
                 [](const LevelDataBase& c, const std::string&) {
                   // Index 9 lies past the two levels, so the level is appended as index 2 with no
                   // gap, and both lists are filled from --items.
                   ASSERT_EQ(c.Count(), 3);
                   EXPECT_EQ(c.At(2).Items, (Names{"apple", "duck"}));
                   EXPECT_EQ(c.At(2).TrippleItems, (Names{"apple", "duck"}));
                 }},
        EditCase{"AddTrippleWithIndexWithAnEmptyItemName",
                 {"add-tripple-with-index", "--index", "1", "--items", ""},
                 1,
                 {"Levels[1].TrippleItems[0]: null item template",
                  "not written: 1 problem above breaks the changed catalogue"},
                 false},
        EditCase{"DeleteTripples",
                 {"delete-tripples"},
                 1,
                 {"Levels[1].TrippleItems: no item kinds: the level cannot be played in mode "
                  "Tripple"},
                 true,
                 [](const LevelDataBase& c, const std::string&) {
                   // Level 0 keeps its three triple kinds. Level 1 loses its own, which is the
                   // problem reported above, and the file is written all the same.
                   EXPECT_EQ(c.At(0).TrippleItems.size(), 3u);
                 }},
        EditCase{"CalculateTripple",
                 {"calculate-tripple"},
                 0,
                 {},
                 true,
                 [](const LevelDataBase& c, const std::string&) {
                   // The order of the kinds is compared too, not just which ones are present.
                   EXPECT_EQ(c.At(1).TrippleItems, (Names{"duck", "apple"}));
                 }}),
    [](const testing::TestParamInfo<EditCase>& p) { return std::string(p.param.name); });

struct TimeCase {
  const char* name;
  Names args;  // after "levels", before "--time"
  // Kept as text because some cases are not numbers at all, and because the error must quote the
  // argument exactly as it was typed.
  const char* time;
};

void PrintTo(const TimeCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelsTimeTest : public testing::TestWithParam<TimeCase> {};

// A bad time must be caught before anything is written or printed to standard output, whichever
// command it was given to.
TEST_P(LevelsTimeTest, NotAFiniteNumberOfSecondsIsRefusedWithoutWriting) {
  const ContentCopy content("levels-small");
  const std::string before = content.Text();
  Names args = GetParam().args;
  args.insert(args.end(), {"--time", GetParam().time});
  const ProgramRun run = content.RunLevels(args);

  EXPECT_NE(run.code, 0);
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(Lines(run.err).empty());
  // Only the first line is fixed, so the command may print more after it.
  EXPECT_EQ(Lines(run.err)[0], std::string("--time: expected a finite number of seconds >= 0, "
                                           "got \"") +
                                   GetParam().time + "\"");
  EXPECT_EQ(content.Text(), before);
}

// 1e39 is finite as a double but above the largest float, about 3.4e38, so the limit is that of
// the stored type. The upgrade case names index 5, past the two levels, and the time must still be
// the first complaint.
INSTANTIATE_TEST_SUITE_P(
    Times, LevelsTimeTest,
    testing::Values(TimeCase{"NotANumber", {"add-level", "--items", "apple"}, "nan"},
                    TimeCase{"Infinite", {"add-level", "--items", "apple"}, "inf"},
                    TimeCase{"BeyondAFloat", {"add-tripple-level", "--items", "apple"}, "1e39"},
                    TimeCase{"Negative", {"add-tripple-level", "--items", "apple"}, "-2"},
                    TimeCase{"NotANumberForAnUpgrade",
                             {"upgrade-tripple-level", "--index", "5", "--items", "apple"},
                             "nan"},
                    TimeCase{"Text", {"add-level", "--items", "apple"}, "soon"}),
    [](const testing::TestParamInfo<TimeCase>& p) { return std::string(p.param.name); });

// The new level is appended, while the reported problem sits in Levels[1], which the edit does not
// touch: the whole changed catalogue is judged, not just the new part.
TEST(LevelsTools, AnEditOfABrokenCatalogueIsNotWritten) {
  const ContentCopy content("levels-broken");
  const std::string before = content.Text();
  const ProgramRun run = content.RunLevels({"add-level", "--items", "apple"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("Levels[1].Items[1]: unknown item template \"pear-2\""), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(content.File().string() + ": not written: "), std::string::npos)
      << run.err;
  EXPECT_EQ(content.Text(), before);
}

TEST(LevelsTools, CalculateTripplePrintsOneLinePerLevel) {
  const ContentCopy content("levels-small");
  const ProgramRun run = RunPlumvale({"levels", "calculate-tripple", "--content", content.Root()});
  EXPECT_EQ(run.code, 0) << run.err;
  const Names lines = Lines(run.out);
  // At least two, not exactly two: the command also rewrites the catalogue and says so on standard
  // output.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Level 0 , normal items: 3 , tripple items: 3");
  EXPECT_EQ(lines[1], "Level 1 , normal items: 2 , tripple items: 2");
}

// Finding an empty entry is a result here, not a failure, so the exit code is 0. The numbers count
// from 0: this is the entry that validation calls Levels[2].Items[1].
TEST(LevelsTools, SearchForNullItemsListsEmptyEntriesAndChangesNothing) {
  const ContentCopy content("levels-broken");
  const std::string before = *host::Files::ReadText(LevelDataBase::FileIn(content.Root()));
  const ProgramRun run = RunPlumvale({"levels", "search-null-items", "--content", content.Root()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "Level 2 Item 1 is null.\n");
  EXPECT_EQ(*host::Files::ReadText(LevelDataBase::FileIn(content.Root())), before);
}

TEST(LevelsTools, UnlockAllWritesTheDoneFlagsOfTheDataDirectory) {
  const TempDir data;
  const ProgramRun run =
      RunPlumvale({"levels", "unlock-all", "--content", Fixture("levels-small").string(),
                   "--data-dir", data.Path().string()});
  EXPECT_EQ(run.code, 0) << run.err;
  // Opened only after the program has ended, so the flags are read from what it really stored. A
  // key is the level's name with "IsDone" joined on without a space.
  host::SqlitePrefStore store(data / "prefs" / "prefs.sqlite3");
  EXPECT_EQ(store.GetInt("Level 1IsDone"), 1);
  EXPECT_EQ(store.GetInt("Level 2IsDone"), 1);
  // The fixture has two levels, so no flag may be set for a third.
  EXPECT_FALSE(store.HasKey("Level 3IsDone"));
}

// The store logs each write it cannot do and goes on; the command must not claim the levels
// are unlocked.
class UnlockAllDamagedStoreTest : public testing::TestWithParam<testing_support::StoreDamage> {};

TEST_P(UnlockAllDamagedStoreTest, SaysTheLevelsAreNotUnlockedAndExitsOne) {
  const TempDir data;
  testing_support::MakeDamagedStore(data.Path(), GetParam());
  const ProgramRun run =
      RunPlumvale({"levels", "unlock-all", "--content", Fixture("levels-small").string(),
                   "--data-dir", data.Path().string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  // The store's own log lines may come first and vary with the damage, so only the last line is
  // examined, and only for the path of the store.
  const Names lines = Lines(run.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find((data / "prefs" / "prefs.sqlite3").string()), std::string::npos)
      << run.err;
}

INSTANTIATE_TEST_SUITE_P(Damages, UnlockAllDamagedStoreTest,
                         testing::Values(testing_support::StoreDamage::GarbageBytes,
                                         testing_support::StoreDamage::CorruptTable,
                                         testing_support::StoreDamage::ReadOnlyFormat,
                                         testing_support::StoreDamage::DirectoryInPlace),
                         [](const auto& p) {
                           return std::string(testing_support::StoreDamageName(p.param));
                         });

// With the log switched off the summary is the only line left and can be compared in full. It
// counts one failed operation per level, so 2 for this fixture.
TEST(LevelsTools, UnlockAllOnAReadOnlyStoreCountsTheWritesThatFailed) {
  const TempDir data;
  testing_support::MakeDamagedStore(data.Path(), testing_support::StoreDamage::ReadOnlyFormat);
  const ProgramRun run =
      RunPlumvale({"levels", "unlock-all", "--content", Fixture("levels-small").string(),
                   "--data-dir", data.Path().string()},
                  {"PLUMVALE_LOG=none"});
  EXPECT_EQ(run.code, 1);
  const fs::path store = data / "prefs" / "prefs.sqlite3";
  EXPECT_EQ(Lines(run.err),
            Names{store.string() + ": the levels are not unlocked: " +
                  std::to_string(
                      LevelDataBase::FromFile(Fixture("levels-small") / "DataBases" / "Levels.json")
                          .Count()) +
                  " operations of the store failed"});
}

TEST(LevelsTools, MissingArgumentsAreRefusedWithoutWriting) {
  const ContentCopy content("levels-small");
  const std::string before = *host::Files::ReadText(LevelDataBase::FileIn(content.Root()));
  // Everything but --index is given, so the refusal has to name that option.
  const ProgramRun run = RunPlumvale(
      {"levels", "upgrade-tripple-level", "--items", "star", "--content", content.Root()});
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.err.find("--index"), std::string::npos) << run.err;
  EXPECT_EQ(*host::Files::ReadText(LevelDataBase::FileIn(content.Root())), before);
}

}  // namespace
