#include "app/SimCommand.h"

#include <unistd.h>

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <vector>

#include "app/Simulation.h"
#include "core/GameMode.h"
#include "core/LevelDataBase.h"
#include "host/DataDir.h"
#include "host/Resources.h"

namespace plumvale {
namespace {

bool ParseRange(const std::string& text, int32_t& first, int32_t& last) {
  const auto dash = text.find('-');
  try {
    first = std::stoi(text.substr(0, dash));
    last = dash == std::string::npos ? first : std::stoi(text.substr(dash + 1));
  } catch (const std::exception&) {
    return false;
  }
  return first >= 1 && last >= first;
}

std::string Row(const RunResult& r, bool csv) {
  if (csv) {
    return fmt::format("{},{},{},{:.0f},{:.2f},{},{},{},{},{:.2f},{:.0f}", r.level,
                       GameModeName(r.mode), r.result, r.timeLimit, r.timeLeft, r.moveLimit,
                       r.movesUsed, r.matches, r.stars, r.simulatedSeconds, r.wallMilliseconds);
  }
  return fmt::format(
      "{:>5} {:>7} {:>12} {:>6.0f} {:>9.2f} {:>6} {:>6} {:>7} {:>5} {:>9.2f} {:>8.0f}", r.level,
      GameModeName(r.mode), r.result, r.timeLimit, r.timeLeft, r.moveLimit, r.movesUsed, r.matches,
      r.stars, r.simulatedSeconds, r.wallMilliseconds);
}

constexpr const char* CSV_HEADER =
    "level,mode,result,time_limit,time_left,move_limit,moves_used,matches,stars,sim_seconds,wall_"
    "ms";
constexpr const char* TABLE_HEADER =
    "level    mode       result  limit time_left  moves   used matches stars  sim_secs  wall_ms";

void Progress(size_t done, size_t total) {
  if (!isatty(STDERR_FILENO)) return;
  constexpr int WIDTH = 30;
  const int filled = total == 0 ? WIDTH : static_cast<int>(WIDTH * done / total);
  std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
               std::string(WIDTH - filled, ' ').c_str(), done, total);
  if (done == total) std::fprintf(stderr, "\r%*s\r", WIDTH + 24, "");
  std::fflush(stderr);
}

}  // namespace

SimCommand::SimCommand(CLI::App& app, const std::optional<std::string>& contentDir)
    : contentDir_(contentDir) {
  sim_ = app.add_subcommand("sim", "let the bot play levels headless and print the results");
  sim_->add_option("--levels", levels_, "level numbers, A-B (1-based)")->capture_default_str();
  sim_->add_option("--mode", mode_, "Normal or Tripple")
      ->check(CLI::IsMember({"Normal", "Tripple"}))
      ->capture_default_str();
  sim_->add_option("--seed", seed_, "random seed of every run")->capture_default_str();
  sim_->add_option("--runs", runs_, "runs per level (seeds N, N+1, ...)")->capture_default_str();
  sim_->add_option("--tap-pace", tapPace_, "seconds of game time between the bot's taps")
      ->capture_default_str();
  sim_->add_option("--csv", csv_, "also write the rows to this CSV file");
}

bool SimCommand::Parsed() const {
  return sim_->parsed();
}

int SimCommand::Run(std::ostream& out, std::ostream& err) const {
  int32_t first = 0;
  int32_t last = 0;
  if (!ParseRange(levels_, first, last)) {
    err << "sim: --levels wants A-B with 1 <= A <= B, got \"" << levels_ << "\"\n";
    return 1;
  }
  SimulationSettings settings;
  if (contentDir_) settings.contentDir = std::filesystem::path(*contentDir_);
  settings.bot.secondsBetweenTaps = tapPace_;
  host::Resources::SetContentRoot(host::ResolveContentDir(settings.contentDir));
  const int32_t count =
      host::Resources::Load<LevelDataBase>(LevelDataBase::RESOURCE_PATH).Count();
  if (last > count) {
    err << "sim: the catalogue has " << count << " levels\n";
    return 1;
  }
  const GameMode mode = GameModeFromName(mode_).value_or(GameMode::Tripple);

  std::ofstream csv;
  if (csv_) {
    csv.open(*csv_);
    if (!csv) {
      err << "sim: cannot write " << *csv_ << "\n";
      return 1;
    }
    csv << CSV_HEADER << "\n";
  }
  out << TABLE_HEADER << "\n";
  const size_t total = static_cast<size_t>(last - first + 1) * static_cast<size_t>(runs_);
  size_t done = 0;
  for (int32_t level = first; level <= last; ++level) {
    for (int32_t run = 0; run < runs_; ++run) {
      settings.seed = seed_ + static_cast<uint64_t>(run);
      const RunResult result = PlayLevel(level, mode, settings);
      Progress(++done, total);
      out << Row(result, false) << std::endl;
      if (csv) csv << Row(result, true) << "\n";
    }
  }
  return 0;
}

}  // namespace plumvale
