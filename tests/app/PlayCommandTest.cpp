// The game's own command line, headless: --level starts a level from the menu whatever the
// player's progress and leaves that progress alone, --stats reports, a level the catalogue lacks
// is refused with an exit code of its own, and a data directory that cannot be used stops it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "host/Files.h"
#include "host/PrefStore.h"
#include "host/backends/sqlite/SqlitePrefStore.h"
#include "support/DamagedStore.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunPlumvale;
using testing_support::TempDir;

TEST(PlayCommandTest, HeadlessLevelWithStatsPlaysThatLevelAndReportsItsFrames) {
  const TempDir data;
  const auto run = RunPlumvale({"--headless", "--frames", "600", "--level", "5", "--mode", "Normal",
                                "--stats", "--data-dir", data.Path().string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("frames: 600  main-thread CPU per frame: median "), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("scene: GamePlay, level 5 (Normal), playing"), std::string::npos)
      << run.out;
}

TEST(PlayCommandTest, HeadlessStatsWithoutALevelReportTheMenuOrTheFirstLevel) {
  const TempDir data;
  const auto run =
      RunPlumvale({"--headless", "--frames", "30", "--stats", "--data-dir", data.Path().string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("frames: 30 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("peak memory: "), std::string::npos) << run.out;
}

TEST(PlayCommandTest, ALevelOutsideTheCatalogueIsRefusedWithExitCodeTwo) {
  const TempDir data;
  for (const char* level : {"65", "99999"}) {
    SCOPED_TRACE(level);
    const auto run = RunPlumvale(
        {"--level", level, "--headless", "--frames", "5", "--data-dir", data.Path().string()});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, std::string("plumvale: --level ") + level + ": there is no level " + level +
                           ": the catalogue has levels 1 to 64\n");
  }
}

// The development aid --press-at taps a button as a player would: here a returning player opens
// the menu's settings and mutes the music, which the store keeps. A name that no showing button
// has is reported and the run goes on.
TEST(PlayCommandTest, PressAtTapsTheNamedButtons) {
  const TempDir data;
  for (const auto& [key, value] : {std::pair{LevelDataBase::CURRENT_LEVEL_KEY, "1"},
                                   std::pair{MainManager::CURRENT_MODE_KEY, "0"}}) {
    ASSERT_EQ(RunPlumvale({"prefs", "set", key, value, "--data-dir", data.Path().string()}).code,
              0);
  }
  const auto run = RunPlumvale({"--headless", "--frames", "160", "--data-dir", data.Path().string(),
                                "--press-at", "90:SettingsButton", "--press-at", "130:Switch",
                                "--press-at", "131:Nothing"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "plumvale: --press-at 131:Nothing: no button called Nothing is showing\n");
  const auto muted =
      RunPlumvale({"prefs", "get", "MusicIsMuted", "--data-dir", data.Path().string()});
  EXPECT_EQ(muted.out, "1\n") << muted.err;
}

// The development aid --clock starts the wall clock at a local time: a claim of the grown plant
// field at once is stored as made then, that day of the year, in that year.
TEST(PlayCommandTest, ClockStartsTheWallClockAtTheGivenLocalTime) {
  const TempDir data;
  for (const auto& [key, value] :
       {std::pair{LevelDataBase::CURRENT_LEVEL_KEY, "3"}, std::pair{"DaisiesIsGrowed", "1"}}) {
    ASSERT_EQ(RunPlumvale({"prefs", "set", key, value, "--data-dir", data.Path().string()}).code,
              0);
  }
  const auto run =
      RunPlumvale({"--headless", "--frames", "140", "--data-dir", data.Path().string(), "--clock",
                   "2027-03-01 09:30", "--press-at", "60:HarvestButton", "--press-at", "90:Claim"});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto stored = [&](const char* key) {
    return RunPlumvale({"prefs", "get", key, "--data-dir", data.Path().string()}).out;
  };
  EXPECT_EQ(stored("harvestLastTimeYear"), "2027\n");
  EXPECT_EQ(stored("harvestLastTimeDay"), "60\n");
  // A minute of leeway for a slow machine: the clock runs on from 09:30.
  const int seconds = std::stoi(stored("harvestLastTime"));
  EXPECT_GE(seconds, 9 * 3600 + 30 * 60);
  EXPECT_LT(seconds, 9 * 3600 + 31 * 60);
}

// A data directory the game cannot use stops it before the first frame, with the reason, as
// the prefs commands do: no window of a game that could save nothing.
struct UnusableDataCase {
  const char* name;
  // Spoils the folder given and returns the --data-dir to run with.
  std::function<std::string(const fs::path& folder)> prepare;
  std::string err;  // the one line on standard error; DIR stands for the folder
};

void PrintTo(const UnusableDataCase& c, std::ostream* os) {
  *os << c.name;
}

class UnusableDataDirTest : public testing::TestWithParam<UnusableDataCase> {};

TEST_P(UnusableDataDirTest, StopsTheGameWithTheReasonAndExitCodeOne) {
  const TempDir folder;
  const std::string dataDir = GetParam().prepare(folder.Path());
  const auto run = RunPlumvale({"--headless", "--frames", "5", "--data-dir", dataDir});
  EXPECT_EQ(run.code, 1);
  std::string expected = GetParam().err;
  for (size_t at; (at = expected.find("DIR")) != std::string::npos;) {
    expected.replace(at, 3, folder.Path().string());
  }
  EXPECT_EQ(testing_support::Lines(run.err), std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnusableDataDirTest,
    testing::Values(
        UnusableDataCase{"UnderAFile", [](const fs::path&) { return std::string("/dev/null/x"); },
                         "cannot create the folder /dev/null/x: Not a directory"},
        UnusableDataCase{"AFileInItsPlace",
                         [](const fs::path& folder) {
                           EXPECT_TRUE(host::Files::WriteAtomic(folder / "data", "x"));
                           return (folder / "data").string();
                         },
                         "cannot create the folder DIR/data: something else is in the way"},
        UnusableDataCase{"AFileInPlaceOfThePrefsFolder",
                         [](const fs::path& folder) {
                           EXPECT_TRUE(host::Files::WriteAtomic(folder / "prefs", "x"));
                           return folder.string();
                         },
                         "cannot open the preference store DIR/prefs/prefs.sqlite3: cannot create "
                         "the folder DIR/prefs: something else is in the way"},
        UnusableDataCase{"AFolderInPlaceOfTheStore",
                         [](const fs::path& folder) {
                           testing_support::MakeDamagedStore(
                               folder, testing_support::StoreDamage::DirectoryInPlace);
                           return folder.string();
                         },
                         "cannot open the preference store DIR/prefs/prefs.sqlite3: unable to "
                         "open database file"},
        UnusableDataCase{"AStoreOfGarbage",
                         [](const fs::path& folder) {
                           testing_support::MakeDamagedStore(
                               folder, testing_support::StoreDamage::GarbageBytes);
                           return folder.string();
                         },
                         "cannot open the preference store DIR/prefs/prefs.sqlite3: file is not a "
                         "database"}),
    [](const testing::TestParamInfo<UnusableDataCase>& p) { return std::string(p.param.name); });

// A developer who jumps into a level with their own data directory keeps their progress and
// their chosen mode.
TEST(PlayCommandTest, StartingALevelLeavesTheStoredProgressAndModeAlone) {
  const TempDir data;
  {
    host::SqlitePrefStore store(data / "prefs" / "prefs.sqlite3");
    store.SetInt(LevelDataBase::CURRENT_LEVEL_KEY, 7);
    store.SetInt(MainManager::CURRENT_MODE_KEY, 1);
  }
  const auto run = RunPlumvale({"--headless", "--frames", "200", "--level", "3", "--mode", "Normal",
                                "--stats", "--data-dir", data.Path().string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("level 3 (Normal)"), std::string::npos) << run.out;
  host::SqlitePrefStore store(data / "prefs" / "prefs.sqlite3");
  EXPECT_EQ(store.GetInt(LevelDataBase::CURRENT_LEVEL_KEY, -1), 7);
  EXPECT_EQ(store.GetInt(MainManager::CURRENT_MODE_KEY, -1), 1);
}

}  // namespace
