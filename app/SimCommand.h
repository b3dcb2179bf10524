#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/Bot.h"
#include "core/GameMode.h"

namespace CLI {
class App;
}

namespace plumvale {

// `plumvale sim --levels A-B --mode Normal|Tripple [--seed N] [--runs K] [--jobs J]
// [--player perfect|human] [--csv FILE] [--chart FILE.png]`: the bot plays the levels headless, as
// fast as the CPU allows, and prints one row per run, in the order of the runs; --chart draws the
// runs per level (DrawDifficultyChart). The runs are independent: up to J of them (default: the
// processors) are played at once, each in a process of its own, and the same seed gives the same
// rows whatever J is (but for the wall-clock column). --seed is the program's own option. Data that
// every run reads (the catalogue, the economy table, the levels' item templates) and that does not
// load stops the command before the first run (one line, exit 1); a file that does not load inside
// a run's frames (a scene's values, the animations) ends that run with one line, and the others go
// on. Values that do not read (--levels 1-2-3, --runs 0,
// --tap-pace nan, levels past the catalogue) are refused with one line and exit code 2.
class SimCommand {
 public:
  // `contentDir`, `seed` and `dataDir` are the program's --content, --seed and --data-dir, read
  // when the command runs. With a data directory, every run's analytics client files are
  // appended to DATA/analytics/ (the runs still play over data directories of their own).
  SimCommand(CLI::App& app, const std::optional<std::string>& contentDir,
             const std::optional<uint64_t>& seed, const std::optional<std::string>& dataDir);
  bool Parsed() const;
  // 0 when every run was played (whatever its result); 1 when data does not load or a run did
  // not finish; 2 when --levels goes past the catalogue.
  int Run(std::ostream& out, std::ostream& err) const;

 private:
  CLI::App* sim_ = nullptr;
  const std::optional<std::string>& contentDir_;
  const std::optional<uint64_t>& seed_;  // of the first run; none: 1
  const std::optional<std::string>& dataDir_;
  std::string levels_ = "1-10";  // A-B, checked when parsed
  GameMode mode_ = GameMode::Tripple;
  int32_t runs_ = 1;
  Player player_ = Player::perfect;
  float tapPace_ = 0.35f;
  std::optional<std::string> chart_;
  std::optional<std::string> csv_;
  bool buy_ = false;
  bool powerUps_ = false;
  std::optional<int32_t> jobs_;  // none: one per processor
};

}  // namespace plumvale
