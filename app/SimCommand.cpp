/*
 * Plays a range of levels with the bot, several seeds per level, and prints one table row per run,
 * with a CSV file and a chart on request. The constructor binds the options to members, and Run
 * then checks the ranges, loads the shared content and lists each pair of level and seed. RunJobs
 * plays that list through one callback and reports each ending to another. Runs may end in any
 * order, so their answers are held back until the earlier ones are out.
 */
#include "app/SimCommand.h"

#include <unistd.h>

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DifficultyChart.h"
#include "app/GameScenes.h"
#include "app/Simulation.h"
#include "app/WorkerProcesses.h"
#include "core/GameMode.h"
#include "core/ItemTemplate.h"
#include "core/LevelDataBase.h"
#include "host/DataDir.h"
#include "host/Errors.h"
#include "host/Resources.h"

namespace plumvale {
namespace {

// Both forms give the same 18 values in the same order, and neither contains a line break, because
// Run joins the two with one and splits them there again.
std::string Row(const RunResult& r, bool csv) {
  if (csv) {
    return fmt::format("{},{},{},{:.0f},{:.2f},{},{},{},{},{},{},{},{},{},{},{},{:.2f},{:.0f}",
                       r.level, GameModeName(r.mode), r.result, r.timeLimit, r.timeLeft,
                       r.moveLimit, r.movesUsed, r.matches, r.stars, r.coinsPaid, r.coinsSpent,
                       r.coinsWon, r.balance, r.lampsUsed, r.tornadosUsed, r.wrongPicks,
                       r.simulatedSeconds, r.wallMilliseconds);
  }
  return fmt::format(
      "{:>5} {:>7} {:>12} {:>6.0f} {:>9.2f} {:>6} {:>6} {:>7} {:>5} {:>5} {:>6} {:>5} {:>8} "
      "{:>5} {:>8} {:>5} {:>9.2f} {:>8.0f}",
      r.level, GameModeName(r.mode), r.result, r.timeLimit, r.timeLeft, r.moveLimit, r.movesUsed,
      r.matches, r.stars, r.coinsPaid, r.coinsSpent, r.coinsWon, r.balance, r.lampsUsed,
      r.tornadosUsed, r.wrongPicks, r.simulatedSeconds, r.wallMilliseconds);
}

// The names follow the order of the values in Row, so a new column has to be added in both places.
constexpr const char* CSV_HEADER =
    "level,mode,result,time_limit,time_left,move_limit,moves_used,matches,stars,coins_paid,coins_"
    "spent,coins_won,balance,lamps_used,tornados_used,wrong_picks,sim_seconds,wall_ms";
// Spaced to match the field widths in Row.
constexpr const char* TABLE_HEADER =
    "level    mode       result  limit time_left  moves   used matches stars  paid  spent   won  "
    "balance lamps tornados wrong  sim_secs  wall_ms";

// The bar on standard error (a terminal only) of the runs that have ended.
class ProgressBar {
 public:
  // When standard error is not a terminal, the runs are still counted but no bar is drawn, which
  // keeps control characters out of a redirected log.
  explicit ProgressBar(size_t total) : total_(total), shown_(isatty(STDERR_FILENO) != 0) {}

  void Advance() {
    ++done_;
    if (!shown_) return;
    // Multiplied before dividing, so the integer division does not drop to zero: 7 of 20 runs give
    // 30 * 7 / 20 = 10 marks and 20 blanks. An empty total counts as full and avoids dividing by
    // zero.
    const int filled = total_ == 0 ? WIDTH : static_cast<int>(WIDTH * done_ / total_);
    std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                 std::string(WIDTH - filled, ' ').c_str(), done_, total_);
    // The finished bar is wiped, so that it does not stay behind in the terminal.
    if (done_ == total_) Clear();
    std::fflush(stderr);
  }
  // Writes a line of its own on `err` (standard error) where the bar was; the bar comes back
  // with the next Advance.
  void Say(std::ostream& err, const std::string& line) {
    if (shown_) Clear();
    err << line << std::endl;
  }

 private:
  static constexpr int WIDTH = 30;
  // Blanks 54 columns: the bar with its brackets and space takes 33, which leaves 21 for the two
  // counts and the slash.
  void Clear() { std::fprintf(stderr, "\r%*s\r", WIDTH + 24, ""); }

  size_t total_;
  size_t done_ = 0;
  bool shown_;
};

// Runs per level at most: the list of runs is made up front.
constexpr int32_t MAX_RUNS = 10000;

// One run of the command: a level and the seed of its engine.
struct SimRun {
  int32_t level = 0;
  uint64_t seed = 0;
};

// Loads what every run reads (the catalogue, the economy table, the item templates of the
// levels to play) once, before the first: one that does not load stops the command with its
// error instead of leaving each run to stall on it. Throws host::DataError.
void LoadRunData(int32_t first, int32_t last, GameMode mode) {
  // `first` and `last` are 1-based and both included.
  LoadGameData();
  const auto& catalogue = host::Resources::Load<LevelDataBase>(LevelDataBase::RESOURCE_PATH);
  const char* member = mode == GameMode::Normal ? "Items" : "TrippleItems";
  // Levels 3 to 5 are indices 2 to 4. The bound by Count keeps a range beyond the catalogue from
  // reading past its end, and Run reports such a range afterwards.
  for (int32_t index = first - 1; index < std::min(last, catalogue.Count()); ++index) {
    const LevelDataBase::Level& level = catalogue.At(index);
    const std::vector<std::string>& kinds =
        mode == GameMode::Normal ? level.Items : level.TrippleItems;
    for (size_t k = 0; k < kinds.size(); ++k) {
      try {
        (void)ItemTemplate::Load(kinds[k]);
      } catch (const host::DataError& e) {
        // Adds where the bad name stands in the catalogue to the template's own error. Both
        // indices count from 0, so Levels[4].Items[0] is the first item of level 5.
        throw host::DataError(
            fmt::format("{}: Levels[{}].{}[{}]: {}",
                        host::Resources::PathOf(LevelDataBase::RESOURCE_PATH).string(), index,
                        member, k, e.what()));
      }
    }
  }
}

}  // namespace

// CLI11 writes the parsed values straight into this object's members, so the object must not move
// or go away before parsing is done.
SimCommand::SimCommand(CLI::App& app, const std::optional<std::string>& contentDir,
                       const std::optional<uint64_t>& seed,
                       const std::optional<std::string>& dataDir)
    : contentDir_(contentDir), seed_(seed), dataDir_(dataDir) {
  sim_ = app.add_subcommand("sim", "let the bot play levels headless and print the results");
  sim_->add_option("--levels", levels_, "level numbers, A-B (1-based)")
      ->check([](const std::string& text) {
        return ParseLevelRange(text) ? std::string()
                                     : "expected A-B or A, with 1 <= A <= B, got \"" + text + "\"";
      })
      ->capture_default_str();
  // The default is given as a name, so that the help shows the word the option accepts.
  sim_->add_option("--mode", mode_, "Normal or Tripple")
      ->transform(GameModeByName())
      ->default_str(GameModeName(mode_));
  sim_->add_option("--runs", runs_, "runs per level (seeds N, N+1, ...)")
      ->transform(WholeNumber<int32_t>(1, MAX_RUNS))
      ->capture_default_str();
  sim_->add_option("--player", player_,
                   "perfect: sees every item in sight at once and taps at --tap-pace; human: "
                   "searches the board as a person does and now and then taps a look-alike")
      ->transform(CLI::Validator(
          [](std::string& text) {
            if (text != "perfect" && text != "human")
              return "expected perfect or human, got \"" + text + "\"";
            // CLI11 reads an enum as its number.
            text =
                std::to_string(static_cast<int>(text == "human" ? Player::human : Player::perfect));
            return std::string();
          },
          "perfect|human"))
      ->default_str("perfect");
  sim_->add_option("--chart", chart_,
                   "also draw the share of the clock used and the result per level, averaged "
                   "over the runs, spikes marked, as this PNG file");
  sim_->add_option("--tap-pace", tapPace_, "seconds of game time between the perfect player's taps")
      ->check(CheckSeconds)
      ->capture_default_str();
  sim_->add_option("--csv", csv_, "also write the rows to this CSV file");
  sim_->add_flag("--buy", buy_,
                 "buy second chances (moves, time, a cleared bar) while the wallet allows; "
                 "without it the bot gives up");
  sim_->add_flag("--powerups", powerUps_,
                 "let the bot press the lamp (no pair or triple in sight) and the tornado (the "
                 "pile hides most kinds) while their stock lasts");
  sim_->add_option("--jobs", jobs_,
                   "runs played at once, each in a process of its own (default: the "
                   "processors; 1: one after another in this process)")
      ->transform(WholeNumber<int32_t>(1));
}

bool SimCommand::Parsed() const {
  return sim_->parsed();
}

// Returns 2 for a seed or level range that cannot be played, 1 when a file cannot be written, the
// chart fails or a run does not finish, and 0 otherwise. A host::DataError from the content passes
// through to the caller.
int SimCommand::Run(std::ostream& out, std::ostream& err) const {
  // The fallback from 1 to 0 is an empty range.
  const auto [first, last] = ParseLevelRange(levels_).value_or(std::pair{1, 0});  // checked
  const uint64_t firstSeed = seed_.value_or(1);
  // The last seed is firstSeed + runs_ - 1. The test subtracts because that sum could wrap around:
  // with three runs, the highest first seed accepted is the maximum minus 2.
  if (firstSeed > std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(runs_ - 1)) {
    err << "sim: --seed " << firstSeed << " with --runs " << runs_
        << " goes past the largest seed\n";
    return 2;
  }
  SimulationSettings settings;
  if (contentDir_) settings.contentDir = std::filesystem::path(*contentDir_);
  if (dataDir_) settings.keepAnalyticsIn = std::filesystem::path(*dataDir_);
  settings.bot.secondsBetweenTaps = tapPace_;
  settings.bot.player = player_;
  settings.buy = buy_;
  settings.bot.usePowerUps = powerUps_;
  // The root has to be set before LoadRunData, which reads through Resources.
  host::Resources::SetContentRoot(host::ResolveContentDir(settings.contentDir));
  LoadRunData(first, last, mode_);
  const int32_t count = host::Resources::Load<LevelDataBase>(LevelDataBase::RESOURCE_PATH).Count();
  // Can only be tested once the catalogue is loaded, and is tested before any output is opened or
  // printed.
  if (last > count) {
    err << "sim: --levels " << levels_ << ": the catalogue has levels 1 to " << count << "\n";
    return 2;
  }

  std::ofstream csv;
  if (csv_) {
    // Opened before the first run, so that a path that cannot be written is found at once and not
    // after all the playing.
    csv.open(*csv_);
    if (!csv) {
      err << "sim: cannot write " << *csv_ << "\n";
      return 1;
    }
    csv << CSV_HEADER << "\n";
  }
  out << TABLE_HEADER << std::endl;

  // The position in this list identifies a run from here on. Levels 3-4 with two runs from seed 7
  // give (3,7), (3,8), (4,7), (4,8), so each level meets the same seeds.
  std::vector<SimRun> runs;
  for (int32_t level = first; level <= last; ++level) {
    for (int32_t run = 0; run < runs_; ++run) {
      runs.push_back({level, firstSeed + static_cast<uint64_t>(run)});
    }
  }
  // A run's answer is its table row and its CSV row, made where it was played.
  auto play = [&](size_t index) {
    // Works on a copy, so the shared settings stay as they are. The seed is all that differs.
    SimulationSettings run = settings;
    run.seed = runs[index].seed;
    const RunResult result = PlayLevel(runs[index].level, mode_, run);
    return Row(result, false) + "\n" + Row(result, true);
  };
  // Rows are written in the order of the runs, whichever ends first.
  std::vector<std::optional<std::string>> answers(runs.size());
  std::vector<DifficultyRow> charted;
  // Index of the first run whose rows are not out yet.
  size_t written = 0;
  bool failed = false;
  ProgressBar progress(runs.size());
  auto ended = [&](const JobOutcome& outcome) {
    if (outcome.ok) {
      answers[outcome.index] = outcome.text;
    } else {
      const SimRun& run = runs[outcome.index];
      progress.Say(err, fmt::format("sim: level {} (seed {}) did not finish: {}", run.level,
                                    run.seed, outcome.text));
      // Empty text means over without rows, while an unset answer means still running. Left unset,
      // a failed run would hold back the rows of all later runs.
      answers[outcome.index] = std::string();  // no rows
      failed = true;
    }
    // Comes after Say, which wipes the bar, so that the bar is drawn again below the message.
    progress.Advance();
    // Writes as far as the answers reach without a gap. If runs end in the order 2, 0, 1, then run
    // 2 waits, run 0 is written at once, and the end of run 1 releases both 1 and 2.
    for (; written < answers.size() && answers[written]; ++written) {
      const std::string& rows = *answers[written];
      if (rows.empty()) continue;
      const size_t split = rows.find('\n');
      out << rows.substr(0, split) << std::endl;
      if (csv) csv << rows.substr(split + 1) << "\n";
      // The chart is built from the CSV text, so a change of columns in Row must suit
      // DifficultyRow::FromCsv too. Failed runs never get here and do not count in the averages.
      if (const auto row = DifficultyRow::FromCsv(rows.substr(split + 1))) charted.push_back(*row);
    }
  };
  // No more workers than runs: --jobs 8 with three runs starts three.
  const size_t workers =
      std::min(runs.size(), jobs_ ? static_cast<size_t>(*jobs_) : UsableProcessors());
  RunJobs(runs.size(), workers, play, ended);
  // Drawn from the runs that finished, even when others failed.
  if (chart_) {
    const ChartSettings chart{
        .title = fmt::format("{} mode, {} player, {} run{} per level", GameModeName(mode_),
                             player_ == Player::human ? "human" : "perfect", runs_,
                             runs_ == 1 ? "" : "s"),
        .catalogueLevels = count};
    try {
      DrawDifficultyChart(*chart_, SummariseDifficulty(charted), chart);
    } catch (const host::Error& e) {
      err << "sim: --chart: " << e.what() << "\n";
      return 1;
    }
  }
  // One failed run is enough for exit code 1, although the rows of the others have been written.
  return failed ? 1 : 0;
}

}  // namespace plumvale
