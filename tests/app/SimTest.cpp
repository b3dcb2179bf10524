// End to end: `plumvale sim` lets the bot play the first levels of the shipped catalogue, headless,
// through the real pointer path, in both modes; every level is won, and a run is repeatable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameMode.h"
#include "host/Files.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr int LEVELS = 10;
constexpr const char* HEADER =
    "level,mode,result,time_limit,time_left,move_limit,moves_used,matches,stars,coins_paid,coins_"
    "spent,coins_won,balance,lamps_used,tornados_used,wrong_picks,sim_seconds,wall_ms";
// A new player's balance (data/scenes/Core.json, Wallet.DefualValue).
constexpr int START_BALANCE = 10000;

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

struct SimRun {
  int code = -1;
  std::string out;
  std::string err;
  std::vector<std::string> lines;  // of the CSV file
};

// Runs `plumvale sim --levels 1-LEVELS --mode MODE --seed SEED --jobs JOBS --csv FILE`.
SimRun Sim(const std::string& mode, int seed, int jobs) {
  const TempDir scratch;
  const fs::path csv = scratch / "runs.csv";
  const testing_support::ProgramRun run = testing_support::RunPlumvale(
      {"sim", "--levels", "1-" + std::to_string(LEVELS), "--mode", mode, "--seed",
       std::to_string(seed), "--jobs", std::to_string(jobs), "--csv", csv.string()});
  return {run.code, run.out, run.err, Split(host::Files::ReadText(csv).value_or(""), '\n')};
}

// A table row without its last column (the wall-clock milliseconds) and the spaces before it.
std::string WithoutLastColumn(const std::string& row) {
  const size_t end = row.find_last_not_of(' ', row.find_last_of(' '));
  return row.substr(0, end == std::string::npos ? 0 : end + 1);
}

// A CSV row without its last column (the wall-clock milliseconds, which differ run to run).
std::string WithoutWallTime(const std::string& row) {
  return row.substr(0, row.rfind(','));
}

// Every row of a run of the first LEVELS levels in `mode` says the level was won.
void ExpectAllWon(const SimRun& run, const std::string& mode) {
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(run.lines.size(), static_cast<size_t>(LEVELS) + 1) << run.out << run.err;
  EXPECT_EQ(run.lines[0], HEADER);
  for (int level = 1; level <= LEVELS; ++level) {
    const std::string& row = run.lines[static_cast<size_t>(level)];
    const std::vector<std::string> cells = Split(row, ',');
    ASSERT_EQ(cells.size(), 18u) << row;
    EXPECT_EQ(cells[0], std::to_string(level)) << row;
    EXPECT_EQ(cells[1], mode) << row;
    EXPECT_EQ(cells[2], "won") << row;
    EXPECT_GT(std::stof(cells[3]), 0.0f) << "a clock: " << row;
    EXPECT_GT(std::stoi(cells[7]), 0) << "matches: " << row;
    if (mode == "Tripple") {
      EXPECT_EQ(cells[6], "0") << "no move is counted in mode Tripple: " << row;
    } else {
      EXPECT_LE(std::stoi(cells[6]), std::stoi(cells[5])) << row;
    }
    // The wallet: level 1 is free, later ones cost coins on the menu's offer; a first win pays
    // its reward on Continue; the balance left is what came in and went out.
    const int paid = std::stoi(cells[9]);
    const int spent = std::stoi(cells[10]);
    const int won = std::stoi(cells[11]);
    EXPECT_EQ(paid > 0, level > 1) << row;
    EXPECT_EQ(spent, 0) << "nothing bought: " << row;
    EXPECT_GT(won, 0) << row;
    EXPECT_EQ(std::stoi(cells[12]), START_BALANCE - paid - spent + won) << row;
    EXPECT_EQ(cells[13], "0") << "no lamp without --powerups: " << row;
    EXPECT_EQ(cells[14], "0") << "no tornado without --powerups: " << row;
  }
  // The table on standard output carries the same runs under its header.
  EXPECT_EQ(Split(run.out, '\n').size(), static_cast<size_t>(LEVELS) + 1) << run.out;
}

struct SimCase {
  std::string mode;
  bool twice;  // run again with the same seed, three runs at a time, and compare
};

void PrintTo(const SimCase& c, std::ostream* os) {
  *os << c.mode;
}

class SimTest : public ::testing::TestWithParam<SimCase> {};

TEST_P(SimTest, TheBotWinsTheFirstTenLevels) {
  const SimRun run = Sim(GetParam().mode, 1, 1);
  ExpectAllWon(run, GetParam().mode);
  if (!GetParam().twice) return;

  // The same seed plays the same games, one after another in one process or three at a time in
  // processes of their own: every column but the wall-clock time is the same, row for row, in
  // the CSV file and in the table.
  const SimRun again = Sim(GetParam().mode, 1, 3);
  ASSERT_EQ(again.code, 0) << again.err;
  ASSERT_EQ(again.lines.size(), run.lines.size());
  for (size_t i = 0; i < run.lines.size(); ++i) {
    EXPECT_EQ(WithoutWallTime(again.lines[i]), WithoutWallTime(run.lines[i]));
  }
  const std::vector<std::string> table = Split(run.out, '\n');
  const std::vector<std::string> tableAgain = Split(again.out, '\n');
  ASSERT_EQ(tableAgain.size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(WithoutLastColumn(tableAgain[i]), WithoutLastColumn(table[i]));
  }
}

// One mode is also run twice; together they stay a modest share of the suite's time.
INSTANTIATE_TEST_SUITE_P(Modes, SimTest,
                         ::testing::Values(SimCase{"Tripple", false}, SimCase{"Normal", true}),
                         [](const auto& p) { return p.param.mode; });

// A bot that taps slowly runs out of time: without --buy it gives up and earns nothing; with
// it, it buys time (once or more) and wins, paying the price of each purchase.
TEST(SimBuyTest, SecondChancesAreBoughtOnlyWithBuy) {
  const auto row = [](const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"sim",        "--levels", "30",     "--mode", "Normal",
                                     "--tap-pace", "3",        "--jobs", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    const testing_support::ProgramRun run = testing_support::RunPlumvale(args);
    EXPECT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> lines = Split(run.out, '\n');
    EXPECT_EQ(lines.size(), 2u) << run.out;
    std::vector<std::string> cells;
    std::istringstream words(lines.size() > 1 ? lines[1] : "");
    for (std::string w; words >> w;) cells.push_back(w);
    return cells;
  };
  const std::vector<std::string> giveUp = row({});
  ASSERT_EQ(giveUp.size(), 18u);
  EXPECT_EQ(giveUp[2], "out_of_time");
  EXPECT_EQ(giveUp[10], "0");  // spent
  EXPECT_EQ(giveUp[11], "0");  // won

  const std::vector<std::string> bought = row({"--buy"});
  ASSERT_EQ(bought.size(), 18u);
  EXPECT_EQ(bought[2], "won");
  EXPECT_GT(std::stoi(bought[10]), 0) << "time bought";
  EXPECT_GT(std::stoi(bought[11]), 0) << "the win's reward";
  EXPECT_EQ(std::stoi(bought[12]),
            START_BALANCE - std::stoi(bought[9]) - std::stoi(bought[10]) + std::stoi(bought[11]));
}

// A run that cannot be played (here: no folder for its data directory) is one line on standard
// error, in one process or in several; the command goes on with the others and exits 1.
class SimFailureTest : public ::testing::TestWithParam<int> {};

TEST_P(SimFailureTest, ARunThatCannotBePlayedIsOneLineAndExitCodeOne) {
  const testing_support::ProgramRun run = testing_support::RunPlumvale(
      {"sim", "--levels", "1-3", "--mode", "Normal", "--jobs", std::to_string(GetParam())},
      {"TMPDIR=/nonexistent/plumvale-test"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(Split(run.out, '\n').size(), 1u) << "only the table's header: " << run.out;
  std::vector<std::string> lines = Split(run.err, '\n');
  std::sort(lines.begin(), lines.end());  // in the order the runs ended
  ASSERT_EQ(lines.size(), 3u) << run.err;
  for (int level = 1; level <= 3; ++level) {
    const std::string start = "sim: level " + std::to_string(level) + " (seed 1) did not finish: ";
    EXPECT_TRUE(lines[static_cast<size_t>(level - 1)].starts_with(start)) << run.err;
    EXPECT_NE(lines[static_cast<size_t>(level - 1)].find("/nonexistent/plumvale-test"),
              std::string::npos)
        << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, SimFailureTest, ::testing::Values(1, 2), [](const auto& p) {
  return std::string(p.param == 1 ? "OneAfterAnother" : "TwoAtATime");
});

}  // namespace

namespace {

// Runs `plumvale sim --levels 2-4 --mode Tripple --player PLAYER --seed SEED --jobs JOBS` and
// gives its CSV rows without the header and the wall-clock column.
std::vector<std::string> PlayerRows(const std::string& player, int seed, int jobs,
                                    const fs::path& chart = {}) {
  const TempDir scratch;
  const fs::path csv = scratch / "runs.csv";
  std::vector<std::string> args = {"sim",
                                   "--levels",
                                   "2-4",
                                   "--mode",
                                   "Tripple",
                                   "--seed",
                                   std::to_string(seed),
                                   "--jobs",
                                   std::to_string(jobs),
                                   "--player",
                                   player,
                                   "--csv",
                                   csv.string()};
  if (!chart.empty()) {
    args.push_back("--chart");
    args.push_back(chart.string());
  }
  const testing_support::ProgramRun run = testing_support::RunPlumvale(args);
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> rows = Split(host::Files::ReadText(csv).value_or(""), '\n');
  if (!rows.empty()) rows.erase(rows.begin());
  for (std::string& row : rows) row = WithoutWallTime(row);
  return rows;
}

double ClockUsed(const std::string& row) {
  const std::vector<std::string> cells = Split(row, ',');
  return 1.0 - std::stod(cells[4]) / std::stod(cells[3]);
}

}  // namespace

// The human player searches before every tap: it wins early levels (past the lesson, which holds
// the clock), using more of the clock
// than the perfect player; the same seed gives the same rows, in one process or in several, and
// another seed other draws.
TEST(SimHumanPlayerTest, SearchesAtAHumanPaceAndRepeatsWithTheSeed) {
  const TempDir scratch;
  const std::vector<std::string> human = PlayerRows("human", 1, 1, scratch / "chart.png");
  const std::vector<std::string> perfect = PlayerRows("perfect", 1, 1);
  ASSERT_EQ(human.size(), 3u);
  ASSERT_EQ(perfect.size(), 3u);
  for (size_t i = 0; i < human.size(); ++i) {
    EXPECT_EQ(Split(human[i], ',')[2], "won") << human[i];
    EXPECT_GT(ClockUsed(human[i]), ClockUsed(perfect[i])) << human[i] << "\n" << perfect[i];
  }
  EXPECT_EQ(PlayerRows("human", 1, 3), human);
  EXPECT_NE(PlayerRows("human", 2, 3), human);
  EXPECT_TRUE(fs::file_size(scratch / "chart.png") > 0);
}
