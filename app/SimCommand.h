#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace plumvale {

// `plumvale sim --levels A-B --mode Normal|Tripple [--seed N] [--runs K] [--jobs J]
// [--csv FILE]`: the bot plays the levels headless, as fast as the CPU allows, and prints one
// row per run, in the order of the runs. The runs are independent: up to J of them (default:
// the processors) are played at once, each in a process of its own, and the same seed gives
// the same rows whatever J is (but for the wall-clock column). --seed is the program's own
// option. Data that does not load stops the command before the first run (one line, exit 1).
class SimCommand {
 public:
  // `contentDir` and `seed` are the program's --content and --seed, read when the command runs.
  SimCommand(CLI::App& app, const std::optional<std::string>& contentDir,
             const std::optional<uint64_t>& seed);
  bool Parsed() const;
  // 0 when every run was played (whatever its result); 1 on bad arguments or a run that did
  // not finish.
  int Run(std::ostream& out, std::ostream& err) const;

 private:
  CLI::App* sim_ = nullptr;
  const std::optional<std::string>& contentDir_;
  const std::optional<uint64_t>& seed_;  // of the first run; none: 1
  std::string levels_ = "1-10";
  std::string mode_ = "Tripple";
  int32_t runs_ = 1;
  float tapPace_ = 0.35f;
  std::optional<std::string> csv_;
  std::optional<int32_t> jobs_;  // none: one per processor
};

}  // namespace plumvale
