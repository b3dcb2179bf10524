#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Bot.h"
#include "core/GameMode.h"

namespace plumvale {

// One level played by the bot, headless.
struct RunResult {
  int32_t level = 0;  // 1-based, as players see it
  GameMode mode = GameMode::Tripple;
  std::string result;  // won, out_of_moves, out_of_time, game_over (or stalled)
  float timeLimit = 0.0f;
  float timeLeft = 0.0f;
  int32_t moveLimit = 0;
  int32_t movesUsed = 0;
  int32_t matches = 0;
  int32_t stars = 0;
  int32_t coins = 0;  // the win's total reward
  // The wallet over the run: paid to start the level, spent on second chances, credited (the
  // win's reward), and the balance the run left.
  int32_t coinsPaid = 0;
  int32_t coinsSpent = 0;
  int32_t coinsWon = 0;
  int32_t balance = 0;
  int32_t purchases = 0;  // second chances bought
  int32_t lampsUsed = 0;  // power-ups the bot spent
  int32_t tornadosUsed = 0;
  int32_t wrongPicks = 0;  // the human player's taps on a look-alike
  double simulatedSeconds = 0.0;
  double wallMilliseconds = 0.0;
};

struct SimulationSettings {
  std::optional<std::filesystem::path> contentDir;
  uint64_t seed = 1;
  BotSettings bot;                     // its seed is the run's
  bool buy = false;                    // buy second chances while the wallet allows (else give up)
  double maxSimulatedSeconds = 900.0;  // a run that ends no other way stops here as stalled
  // A data directory that keeps every run's analytics: the run's client files are appended to
  // its analytics/ folder when the run ends (runs in other processes append whole files).
  std::optional<std::filesystem::path> keepAnalyticsIn;
};

// Plays level `level` (1-based) in `mode` from a fresh engine over an empty data directory, as
// a player who has reached it: from the menu's offer (paying the level's cost) through the
// level to its end page, Continue on a win (the reward is credited) or a second chance bought
// or declined, back to the menu.
// Throws host::DataError when an authored file the run reads does not load (the first error
// that reached the engine's frame boundary), and host::Error when the run cannot be set up.
RunResult PlayLevel(int32_t level, GameMode mode, const SimulationSettings& settings);

}  // namespace plumvale
