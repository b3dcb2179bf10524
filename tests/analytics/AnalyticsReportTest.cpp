/*
 * Checks what an analytics report counts from a data directory and what it prints. Read turns a
 * directory into counts; Print writes them as a CSV table when its second argument is true and as
 * text otherwise. Three cases read the same fixture directory, so a change to its lines has to be
 * carried through the counts, the table and the text alike. The ranking case fills the level map
 * by hand, and the last case reads an empty directory.
 */
#include "analytics/AnalyticsReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "host/Files.h"
#include "support/TempDir.h"

namespace {

using Plumvale::AnalyticsReport;

// A player's data directory: the session log of a second run and the analytics client's
// lines of both runs (one of them cut short), with the tagging client's copy beside them.
const std::filesystem::path FIXTURE =
    std::filesystem::path(PLUMVALE_FIXTURES_DIR) / "analytics" / "report";

TEST(AnalyticsReportTest, CountsSessionsLevelsAndAdsFromOneClient) {
  const AnalyticsReport report = AnalyticsReport::Read(FIXTURE);
  ASSERT_TRUE(report.sessionLog);
  EXPECT_EQ(report.sessionLog->SessionCount, 1);
  EXPECT_EQ(report.sessionLog->WatchInterstitialAdsCount, 2);
  EXPECT_EQ(report.eventsFile.filename(), "firebase.jsonl");
  // The line cut short is counted as skipped; it does not make the read fail.
  EXPECT_EQ(report.skippedLines, 1);
  EXPECT_EQ(report.sessions, 2);
  EXPECT_EQ(report.firstLaunches, 1);
  EXPECT_EQ(report.returns, 1);
  EXPECT_EQ(report.exits, 2);
  // Levels 1, 2, 3 and 5 have entries and level 4 has none. The checks below use at(), which
  // throws for a missing level where operator[] would quietly add an empty one.
  ASSERT_EQ(report.levels.size(), 4u);
  EXPECT_EQ(report.levels.at(1).started, 1);
  EXPECT_EQ(report.levels.at(1).won, 1);
  EXPECT_EQ(report.levels.at(2).started, 3);
  EXPECT_EQ(report.levels.at(2).won, 1);
  EXPECT_EQ(report.levels.at(3).GaveUp(), 2);
  EXPECT_EQ(report.levels.at(5).won, 1);
  EXPECT_EQ(report.ads.at("interstitial").attempts, 1);
  EXPECT_EQ(report.ads.at("interstitial").shown, 1);
  EXPECT_EQ(report.ads.at("rewarded").failed, 1);
}

TEST(AnalyticsReportTest, TheLevelsGivenUpMostComeFirstTiesByShareOfStarts) {
  AnalyticsReport report;
  report.levels[2] = {.started = 3, .won = 1};  // 2 of 3
  report.levels[3] = {.started = 2, .won = 0};  // 2 of 2
  report.levels[4] = {.started = 5, .won = 5};  // nobody gave up
  report.levels[7] = {.started = 9, .won = 2};  // 7 of 9
  // Level 7 leads with 7 given up, although its share (7 of 9) is below level 3's. Levels 2 and 3
  // tie at 2, so the share decides: 2 of 2 goes before 2 of 3. Level 4 is left out even though the
  // limit of 5 has room for it.
  EXPECT_EQ(report.GaveUpMost(5), (std::vector<int32_t>{7, 3, 2}));
  EXPECT_EQ(report.GaveUpMost(1), (std::vector<int32_t>{7}));
}

TEST(AnalyticsReportTest, TheCsvIsThePerLevelTable) {
  std::ostringstream out;
  AnalyticsReport::Read(FIXTURE).Print(out, true);
  // The whole output is compared, so the header, the ascending level order and the final newline
  // are all fixed. In each row gave_up is started minus won: level 2 has 3 - 1 = 2.
  EXPECT_EQ(out.str(), "level,started,won,gave_up\n1,1,1,0\n2,3,1,2\n3,2,0,2\n5,1,1,0\n");
}

TEST(AnalyticsReportTest, TheTextNamesWhereGivingUpIsMost) {
  std::ostringstream out;
  AnalyticsReport::Read(FIXTURE).Print(out, false);
  EXPECT_NE(
      out.str().find("sessions: 2 (first launches 1, returns from the background 1, exits 2)"),
      std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("gave up most: level 3 (2 of 2 starts), level 2 (2 of 3 starts)"),
            std::string::npos)
      << out.str();
  // The run number is one more than the stored SessionCount, which is 1 in this fixture.
  EXPECT_NE(out.str().find("session log: run 2, first played 2027-01-15 08:00:00 UTC"),
            std::string::npos)
      << out.str();
}

TEST(AnalyticsReportTest, AnEmptyDataDirectoryHasNothingToReport) {
  const testing_support::TempDir empty;
  std::ostringstream out;
  AnalyticsReport::Read(empty.Path()).Print(out, false);
  EXPECT_EQ(out.str(), "session log: none\nevents: none\n");
}

}  // namespace
