// The difficulty report: runs summed up per level (the mean share of the clock, the median
// result), the spike rule on fixture rows, and the chart as a picture.
#include "app/DifficultyChart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/backends/sdl_gl/Png.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace {

using plumvale::DifficultyRow;
using plumvale::LevelDifficulty;

// A run of `level` in mode Tripple that used `share` of a 100 s clock.
DifficultyRow Played(int32_t level, double share, const std::string& result = "won") {
  return DifficultyRow{.level = level,
                       .mode = GameMode::Tripple,
                       .result = result,
                       .timeLimit = 100.0f,
                       .timeLeft = static_cast<float>(100.0 * (1.0 - share))};
}

struct SpikeCase {
  std::string name;
  std::vector<double> shares;  // levels 1, 2, ... one run each
  std::vector<bool> spikes;
};

class SpikeTest : public ::testing::TestWithParam<SpikeCase> {};

TEST_P(SpikeTest, ALevelIsASpikeWhenItUsesMoreThanOneAndAHalfTimesEachNeighbour) {
  std::vector<DifficultyRow> rows;
  for (size_t i = 0; i < GetParam().shares.size(); ++i) {
    rows.push_back(Played(static_cast<int32_t>(i + 1), GetParam().shares[i]));
  }
  const std::vector<LevelDifficulty> levels = plumvale::SummariseDifficulty(rows);
  ASSERT_EQ(levels.size(), GetParam().spikes.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(levels[i].spike, GetParam().spikes[i]) << "level " << levels[i].level;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SpikeTest,
    ::testing::Values(
        SpikeCase{"flat", {0.4, 0.4, 0.4}, {false, false, false}},
        SpikeCase{"middle_spike", {0.3, 0.6, 0.3}, {false, true, false}},
        // Exactly one and a half times is not more.
        SpikeCase{"at_the_ratio", {0.4, 0.6, 0.4}, {false, false, false}},
        // Above one neighbour only: a rising slope is no spike.
        SpikeCase{"rising", {0.2, 0.4, 0.5}, {false, false, false}},
        // The first and last levels have one neighbour each.
        SpikeCase{"at_the_ends", {0.8, 0.3, 0.3, 0.9}, {true, false, false, true}},
        SpikeCase{"single_level", {0.9}, {false}},
        // The first level's lesson holds its clock: it compares with nothing.
        SpikeCase{"after_a_stopped_clock", {0.0, 0.4}, {false, false}}),
    testing_support::CaseName());

TEST(SpikeNeighbourTest, NeighboursAreOfTheSameMode) {
  std::vector<DifficultyRow> rows = {Played(1, 0.2), Played(2, 0.6), Played(3, 0.2)};
  DifficultyRow normal = Played(2, 0.1);
  normal.mode = GameMode::Normal;
  rows.push_back(normal);
  const std::vector<LevelDifficulty> levels = plumvale::SummariseDifficulty(rows);
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_EQ(levels[0].mode, GameMode::Normal);
  EXPECT_FALSE(levels[0].spike) << "a level alone in its mode";
  EXPECT_TRUE(levels[2].spike);
}

TEST(DifficultySummaryTest, RunsOfALevelAreAveragedAndTheMedianResultKept) {
  const std::vector<LevelDifficulty> levels = plumvale::SummariseDifficulty(
      {Played(4, 0.2), Played(4, 0.4), Played(4, 1.0, "out_of_time"), Played(4, 0.6),
       Played(4, 1.0, "out_of_time"), Played(5, 1.0, "out_of_time"), Played(5, 0.5)});
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].runs, 5);
  EXPECT_NEAR(levels[0].clockUsed, 0.64, 1e-6);
  EXPECT_EQ(levels[0].Won(), 3);
  EXPECT_EQ(levels[0].result, "won");
  // A tie goes to the worse result.
  EXPECT_EQ(levels[1].result, "out_of_time");
}

TEST(DifficultyRowTest, ReadsTheSimulatorsCsvRows) {
  const auto row = DifficultyRow::FromCsv(
      "12,Normal,out_of_moves,120,30.50,40,40,10,0,100,0,0,9900,0,0,2,95.00,300");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->level, 12);
  EXPECT_EQ(row->mode, GameMode::Normal);
  EXPECT_EQ(row->result, "out_of_moves");
  EXPECT_NEAR(row->ClockUsed(), (120.0 - 30.5) / 120.0, 1e-6);
  EXPECT_FALSE(DifficultyRow::FromCsv("level,mode,result,time_limit,time_left"));
  EXPECT_FALSE(DifficultyRow::FromCsv("3,Sideways,won,10,5"));
}

TEST(DifficultyChartTest, DrawsABarPerLevelInItsResultsColour) {
  const testing_support::TempDir scratch;
  const auto file = scratch / "chart.png";
  std::vector<DifficultyRow> rows;
  for (int32_t level = 1; level <= 30; ++level) {
    rows.push_back(Played(level, level == 15 ? 1.0 : 0.3, level == 15 ? "out_of_time" : "won"));
  }
  plumvale::DrawDifficultyChart(file, plumvale::SummariseDifficulty(rows),
                                {.title = "Tripple", .catalogueLevels = 30});
  const auto image = host::ReadPng(file);
  ASSERT_TRUE(image);
  EXPECT_GE(image->width, 900);
  // Some pixels of the won bars' green and of the lost bar's red.
  int green = 0, red = 0;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const uint8_t* p = image->At(x, y);
      green += p[0] == 76 && p[1] == 175 && p[2] == 80;
      red += p[0] == 229 && p[1] == 57 && p[2] == 53;
    }
  }
  EXPECT_GT(green, 29 * 50);
  EXPECT_GT(red, 50);
}

}  // namespace
