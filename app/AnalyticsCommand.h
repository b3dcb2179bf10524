#pragma once

#include <filesystem>
#include <iosfwd>

namespace CLI {
class App;
}

namespace plumvale {

// `plumvale analytics report [--csv]`: reads the data directory's session log and the JSONL
// files of its analytics clients and prints the sessions, the levels started and won per level,
// the levels where players give up most and the ads shown and failed; --csv prints the
// per-level table alone, as CSV. A data directory without them prints "none"; exit code 0.
class AnalyticsCommand {
 public:
  explicit AnalyticsCommand(CLI::App& app);
  bool Parsed() const;
  int Run(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) const;

 private:
  CLI::App* command_ = nullptr;
  CLI::App* report_ = nullptr;
  bool csv_ = false;
};

}  // namespace plumvale
