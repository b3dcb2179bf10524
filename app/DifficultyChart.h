#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/GameMode.h"

namespace plumvale {

// What the difficulty report reads of one run: a row of `plumvale sim --csv`.
struct DifficultyRow {
  int32_t level = 0;
  GameMode mode = GameMode::Tripple;
  std::string result;  // won, out_of_moves, out_of_time, game_over, stalled
  float timeLimit = 0.0f;
  float timeLeft = 0.0f;

  // The share of the clock the run used, 0 to 1.
  double ClockUsed() const;
  // From a CSV row of the simulator; none when it does not read.
  static std::optional<DifficultyRow> FromCsv(const std::string& line);
};

// One level of one mode over its runs.
struct LevelDifficulty {
  int32_t level = 0;
  GameMode mode = GameMode::Tripple;
  int32_t runs = 0;
  double clockUsed = 0.0;                  // mean share over the runs
  std::map<std::string, int32_t> results;  // runs by result
  std::string result;                      // the median run's: the most common, the worse on a tie
  bool spike = false;

  int32_t Won() const;
};

// The runs grouped by mode and level, in that order, with the spikes marked.
std::vector<LevelDifficulty> SummariseDifficulty(const std::vector<DifficultyRow>& rows);

// A level is a spike when it uses more than SPIKE_RATIO times the share of the clock of each
// neighbour it has in the same mode (the level before and the level after); a neighbour whose
// clock never ran is none.
inline constexpr double SPIKE_RATIO = 1.5;
void MarkSpikes(std::vector<LevelDifficulty>& levels);

struct ChartSettings {
  std::string title;
  int32_t catalogueLevels = 0;  // marks the targets of the first ten and the last twenty
};

// Draws one bar per level and mode (height: the share of the clock used; colour: the result),
// spikes marked, as a PNG. Throws host::Error when the font cannot be found or the file cannot
// be written.
void DrawDifficultyChart(const std::filesystem::path& file,
                         const std::vector<LevelDifficulty>& levels, const ChartSettings& settings);

}  // namespace plumvale
