// The program's command line as a whole, run as the built binary: its own options on either side
// of a subcommand, and authored data that does not load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/LevelDataBase.h"
#include "host/Files.h"
#include "host/Json.h"
#include "host/PrefStore.h"
#include "host/backends/sqlite/SqlitePrefStore.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using testing_support::Lines;
using testing_support::ProgramRun;
using testing_support::RunPlumvale;
using testing_support::TempDir;

// Read but never written by the tests: those that need broken data work on a copy, made by
// SpoiltContent.
const fs::path SHIPPED = PLUMVALE_DEFAULT_CONTENT_DIR;

// In a case's arguments, "DATA" stands for a data directory whose store holds Coins = 5, and
// "CONTENT" for the shipped content root.
Args Filled(const Args& args, const fs::path& data) {
  // The placeholders are needed because gtest builds the case lists before a test has made its
  // temporary directory. Only a whole word is replaced: {"--data-dir", "DATA"} becomes the option
  // and the real path, and other words pass unchanged.
  Args filled;
  for (const std::string& arg : args) {
    filled.push_back(arg == "DATA" ? data.string() : arg == "CONTENT" ? SHIPPED.string() : arg);
  }
  return filled;
}

struct PlacedOptionCase {
  const char* name;
  Args args;
  std::string out;  // how a line of standard output starts
};

void PrintTo(const PlacedOptionCase& c, std::ostream* os) {
  *os << c.name;
}

class GlobalOptionPlaceTest : public testing::TestWithParam<PlacedOptionCase> {};

TEST_P(GlobalOptionPlaceTest, IsTakenOnEitherSideOfTheSubcommand) {
  const TempDir data;
  // The store is a temporary object, destroyed at the end of this statement, so it is gone before
  // the program opens the same file from its own process.
  host::SqlitePrefStore(data / "prefs" / "prefs.sqlite3").SetInt("Coins", 5);
  const ProgramRun run = RunPlumvale(Filled(GetParam().args, data.Path()));
  EXPECT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  // One line that starts with the text is enough, since a simulation prints a header first and
  // further columns after "won". GetParam() is static, so the lambda needs no capture.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with(GetParam().out);
  })) << run.out;
}

// The start of the table row of level 1 won in mode Normal.
const std::string WON_LEVEL_1 = "    1  Normal          won";

// The data directory is tried before, between and after the words of the subcommand. The level
// count is taken from the shipped catalogue through the game's own loader, so adding a level does
// not break the expectation.
INSTANTIATE_TEST_SUITE_P(
    Places, GlobalOptionPlaceTest,
    testing::Values(
        PlacedOptionCase{
            "DataDirBeforePrefs", {"--data-dir", "DATA", "prefs", "list"}, "Coins\tint\t5"},
        PlacedOptionCase{
            "DataDirBetweenPrefsAndList", {"prefs", "--data-dir", "DATA", "list"}, "Coins\tint\t5"},
        PlacedOptionCase{
            "DataDirAfterPrefsList", {"prefs", "list", "--data-dir", "DATA"}, "Coins\tint\t5"},
        PlacedOptionCase{
            "DataDirAfterPrefsGet", {"prefs", "get", "Coins", "--data-dir", "DATA"}, "5"},
        PlacedOptionCase{
            "ContentAfterLevelsValidate",
            {"levels", "validate", "--content", "CONTENT"},
            "ok: " +
                std::to_string(LevelDataBase::FromFile(LevelDataBase::FileIn(SHIPPED)).Count()) +
                " levels"},
        PlacedOptionCase{"ContentAfterSim",
                         {"sim", "--levels", "1-1", "--mode", "Normal", "--content", "CONTENT"},
                         WON_LEVEL_1},
        PlacedOptionCase{"ContentBeforeSim",
                         {"--content", "CONTENT", "sim", "--levels", "1-1", "--mode", "Normal"},
                         WON_LEVEL_1}),
    [](const testing::TestParamInfo<PlacedOptionCase>& p) { return std::string(p.param.name); });

// The table's rows of a `sim` run without the wall-clock column (and the padding before it,
// which is narrower for a slower run).
std::vector<std::string> SimRows(const ProgramRun& run) {
  // The table's header is kept as a row too, and loses its last word like the others.
  std::vector<std::string> rows;
  for (const std::string& line : Lines(run.out)) {
    // Cuts at the last space: "won   12" becomes "won  ", which the next step trims to "won". A
    // line without a space stays whole, because rfind then gives npos.
    std::string row = line.substr(0, line.rfind(' '));
    // For a row of nothing but spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so all
    // of it is erased.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

TEST(GlobalOptionPlace, SeedBeforeOrAfterSimPlaysTheSameRuns) {
  const Args sim = {"sim", "--levels", "1-2", "--mode", "Tripple", "--jobs", "1"};
  Args before = {"--seed", "7"};
  before.insert(before.end(), sim.begin(), sim.end());
  Args after = sim;
  after.insert(after.end(), {"--seed", "7"});
  const ProgramRun first = RunPlumvale(before);
  const ProgramRun second = RunPlumvale(after);
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_EQ(second.code, 0) << second.err;
  // The header and two levels. Without this check two empty outputs would count as equal.
  EXPECT_EQ(SimRows(first).size(), 3u) << first.out;
  EXPECT_EQ(SimRows(first), SimRows(second));
}

// --- data that does not load ---

// A copy of the shipped content root with one file spoilt.
class SpoiltContent {
 public:
  // Copies the whole shipped root, then edits one file as a parsed document. The result is still
  // well-formed JSON, so the program trips over its content and not its syntax.
  SpoiltContent(const std::string& file, const std::function<void(host::Json&)>& spoil) {
    fs::copy(SHIPPED, root_.Path(), fs::copy_options::recursive);
    const fs::path path = root_ / file;
    host::Json document = host::ReadJsonFile(path);
    spoil(document);
    // A constructor cannot hold an ASSERT, which returns a value expression, so a failed write is
    // recorded and the test goes on.
    EXPECT_TRUE(host::Files::WriteAtomic(path, document.dump(2)));
  }
  std::string Root() const { return root_.Path().string(); }

 private:
  TempDir root_;
};

struct SpoiltCase {
  const char* name;
  const char* file;  // under the content root
  std::function<void(host::Json&)> spoil;
  // Compared with the whole line, not searched for in it.
  const char* problem;  // the error line, after "ROOT/"
};

void PrintTo(const SpoiltCase& c, std::ostream* os) {
  *os << c.name;
}

// Levels[1] counts from zero and so is the second level, which both simulated ranges in the test
// below include.
const SpoiltCase SPOILT[] = {
    {"CatalogueMissingAMember", "DataBases/Levels.json",
     [](host::Json& d) { d["Levels"][1].erase("TrippleItems"); },
     "DataBases/Levels.json: Levels[1]: missing member \"TrippleItems\""},
    {"EconomyTableMissingAMember", "DataBases/Informations.json",
     [](host::Json& d) { d.erase("MOVE_BUY_COUNT"); },
     "DataBases/Informations.json: missing member \"MOVE_BUY_COUNT\""},
};

class SpoiltDataTest : public testing::TestWithParam<SpoiltCase> {};

// Here the error ends the whole command, so a range of levels gives one line in total, with three
// jobs as with one. In SpoiltSceneTest, by contrast, each simulated run reports for itself.
TEST_P(SpoiltDataTest, EveryCommandSaysOneLineNamingTheFileAndExitsOne) {
  const SpoiltContent content(GetParam().file, GetParam().spoil);
  const TempDir data;
  const std::string expected = content.Root() + "/" + GetParam().problem;
  // The game is started both without a subcommand and as `play`, and the two are expected to fail
  // alike.
  std::vector<Args> commands = {
      {"sim", "--levels", "1-2", "--mode", "Normal", "--jobs", "1", "--content", content.Root()},
      {"sim", "--levels", "1-3", "--mode", "Tripple", "--jobs", "3", "--content", content.Root()},
      {"--headless", "--frames", "5", "--data-dir", data.Path().string(), "--content",
       content.Root()},
      {"play", "--headless", "--frames", "5", "--data-dir", data.Path().string(), "--content",
       content.Root()},
  };
  for (const Args& command : commands) {
    const ProgramRun run = RunPlumvale(command);
    EXPECT_EQ(run.code, 1) << command[0] << " " << command[1] << "\n" << run.err;
    EXPECT_EQ(Lines(run.err), std::vector<std::string>{expected})
        << command[0] << " " << command[1];
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SpoiltDataTest, testing::ValuesIn(SPOILT),
                         [](const testing::TestParamInfo<SpoiltCase>& p) {
                           // Puts the case's name into the test's name in place of the default
                           // index.
                           return std::string(p.param.name);
                         });

// Files that the scenes read as they are built and started: the game stops at once with the
// error as its one line and exit code 1, instead of playing on over a half-built scene; the
// simulator ends each run with that line, goes on with the others, and exits 1.
const SpoiltCase SPOILT_SCENES[] = {
    {"StartUpSceneNamingNoScene", "scenes/Core.json",
     [](host::Json& d) { d["FirstScene"] = "Nowhere"; },
     "scenes/Core.json: FirstScene: unknown scene \"Nowhere\" (expected \"Menu\" or \"GamePlay\")"},
    {"PlaySceneMissingAMember", "scenes/GamePlay.json", [](host::Json& d) { d.erase("Camera"); },
     "scenes/GamePlay.json: missing member \"Camera\""},
    {"AnimationsOfTheWrongType", "animations.json", [](host::Json& d) { d["controllers"] = 5; },
     "animations.json: controllers: expected object, got number"},
    {"AnimationsLackingAController", "animations.json",
     [](host::Json& d) { d["controllers"].erase("Hole"); },
     "animations.json: no animator controller \"Hole\""},
};

class SpoiltSceneTest : public testing::TestWithParam<SpoiltCase> {};

// One command starts the game without naming a level, the other goes to level 2, so a broken file
// has to stop it on both ways in.
TEST_P(SpoiltSceneTest, TheGameStopsWithTheLineAndExitCodeOne) {
  const SpoiltContent content(GetParam().file, GetParam().spoil);
  const TempDir data;
  const std::string expected = content.Root() + "/" + GetParam().problem;
  for (const Args& command :
       std::vector<Args>{{"--headless", "--frames", "300", "--data-dir", data.Path().string(),
                          "--content", content.Root()},
                         {"--headless", "--frames", "300", "--level", "2", "--mode", "Normal",
                          "--data-dir", data.Path().string(), "--content", content.Root()}}) {
    const ProgramRun run = RunPlumvale(command);
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(Lines(run.err), std::vector<std::string>{expected}) << command[2];
  }
}

// A broken scene is met inside each run, so two levels give two lines, each with its level and
// seed ahead of the problem that the game prints bare. The seed reads 1 because that is the
// default when no --seed is given.
TEST_P(SpoiltSceneTest, EverySimulatedRunEndsWithTheLineAndTheCommandExitsOne) {
  const SpoiltContent content(GetParam().file, GetParam().spoil);
  for (const char* jobs : {"1", "2"}) {
    const ProgramRun run = RunPlumvale({"sim", "--levels", "1-2", "--mode", "Tripple", "--jobs",
                                        jobs, "--content", content.Root()});
    EXPECT_EQ(run.code, 1) << jobs << " jobs";
    EXPECT_EQ(Lines(run.out).size(), 1u) << "only the table's header: " << run.out;
    std::vector<std::string> lines = Lines(run.err);
    // With two jobs either run may end first. The lines first differ in the level's digit, so
    // sorting puts level 1 ahead of level 2, as expected below.
    std::sort(lines.begin(), lines.end());  // in the order the runs ended
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "sim: level 1 (seed 1) did not finish: " + content.Root() + "/" + GetParam().problem,
            "sim: level 2 (seed 1) did not finish: " + content.Root() + "/" + GetParam().problem}))
        << jobs << " jobs";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SpoiltSceneTest, testing::ValuesIn(SPOILT_SCENES),
                         [](const testing::TestParamInfo<SpoiltCase>& p) {
                           return std::string(p.param.name);
                         });

// An item recipe is read when its level starts: a level with a broken one stops the game there.
TEST(SpoiltData, ALevelWithAnItemRecipeThatDoesNotLoadStopsTheGame) {
  // At(1) counts from zero, so it is the level that `--level 2` starts. Taking the item from the
  // catalogue keeps the test valid when the level's items change.
  const std::string kind =
      LevelDataBase::FromFile(LevelDataBase::FileIn(SHIPPED)).At(1).Items.at(0);
  // Puts a number where the recipe needs a string, which leads to the "expected string, got
  // number" below.
  const SpoiltContent content("items/" + kind + ".json",
                              [](host::Json& d) { d["parts"][0]["shape"] = 7; });
  const TempDir data;
  const ProgramRun run =
      RunPlumvale({"--headless", "--frames", "300", "--level", "2", "--mode", "Normal",
                   "--data-dir", data.Path().string(), "--content", content.Root()});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(Lines(run.err),
            std::vector<std::string>{content.Root() + "/items/" + kind +
                                     ".json: parts[0].shape: expected string, got number"});
}

TEST(SpoiltData, SimNamesAnItemTemplateThatDoesNotLoadBeforeTheFirstRun) {
  // Gives the second level an item kind that has no file under items/.
  const SpoiltContent content("DataBases/Levels.json",
                              [](host::Json& d) { d["Levels"][1]["Items"][0] = "no-such-kind"; });
  const ProgramRun run =
      RunPlumvale({"sim", "--levels", "1-2", "--mode", "Normal", "--content", content.Root()});
  EXPECT_EQ(run.code, 1);
  // The root appears twice in the one line: first before the catalogue and the member that names
  // the kind, then before the file that was looked for. A single line stands for the whole range,
  // as the check precedes the runs.
  EXPECT_EQ(Lines(run.err), std::vector<std::string>{
                                content.Root() + "/DataBases/Levels.json: Levels[1].Items[0]: " +
                                content.Root() + "/items/no-such-kind.json: no such file"});
}

}  // namespace
