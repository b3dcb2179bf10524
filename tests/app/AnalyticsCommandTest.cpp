// The analytics report over what the simulator's runs sent, as a designer runs both.
#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

TEST(AnalyticsCommandTest, TheReportAfterASimulationHasARowPerLevelPlayed) {
  const testing_support::TempDir data;
  const testing_support::ProgramRun sim = testing_support::RunPlumvale(
      {"--data-dir", data.Path().string(), "sim", "--levels", "1-3", "--jobs", "2"});
  ASSERT_EQ(sim.code, 0) << sim.err;
  // Each run is a new player, over a data directory of its own: its events are kept in D.
  const testing_support::ProgramRun csv = testing_support::RunPlumvale(
      {"--data-dir", data.Path().string(), "analytics", "report", "--csv"});
  ASSERT_EQ(csv.code, 0) << csv.err;
  EXPECT_EQ(csv.out, "level,started,won,gave_up\n1,1,1,0\n2,1,1,0\n3,1,1,0\n");
  const testing_support::ProgramRun text =
      testing_support::RunPlumvale({"analytics", "report", "--data-dir", data.Path().string()});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_NE(text.out.find("sessions: 3 (first launches 3, returns from the background 0, exits 3)"),
            std::string::npos)
      << text.out;
}

TEST(AnalyticsCommandTest, ReportWithoutAnActionIsRefused) {
  const testing_support::TempDir data;
  const testing_support::ProgramRun run =
      testing_support::RunPlumvale({"--data-dir", data.Path().string(), "analytics"});
  EXPECT_EQ(run.code, 2);
}

}  // namespace
