#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace plumvale {

// `plumvale sim --levels A-B --mode Normal|Tripple --seed N [--runs K] [--csv FILE]`: the bot
// plays the levels headless, as fast as the CPU allows, and prints one row per run. The same
// seed gives the same rows (but for the wall-clock column).
class SimCommand {
 public:
  SimCommand(CLI::App& app, const std::optional<std::string>& contentDir);
  bool Parsed() const;
  // 0 when every run was played (whatever its result); 1 on bad arguments.
  int Run(std::ostream& out, std::ostream& err) const;

 private:
  CLI::App* sim_ = nullptr;
  const std::optional<std::string>& contentDir_;
  std::string levels_ = "1-10";
  std::string mode_ = "Tripple";
  uint64_t seed_ = 1;
  int32_t runs_ = 1;
  float tapPace_ = 0.35f;
  std::optional<std::string> csv_;
};

}  // namespace plumvale
