// The game's own command line, headless: --level starts a level from the menu whatever the
// player's progress and leaves that progress alone, --stats reports, and a level the catalogue
// lacks is refused with an exit code of its own.
#include <gtest/gtest.h>

#include <string>

#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "host/PrefStore.h"
#include "host/backends/sqlite/SqlitePrefStore.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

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
