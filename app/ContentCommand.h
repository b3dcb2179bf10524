#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace plumvale {

// `plumvale content validate [--content DIR]`: reads every content file the game reads
// (CheckContent) and prints one line per problem, naming the file and the member, on the
// error stream with exit code 1; or "ok: ..." with what it read, and exit code 0.
class ContentCommand {
 public:
  // Adds the subcommand to `app`; `contentDir` is the program's --content value, read when the
  // command runs.
  ContentCommand(CLI::App& app, const std::optional<std::string>& contentDir);

  // Whether the command line chose `content`.
  bool Parsed() const;
  int Run(std::ostream& out, std::ostream& err) const;

 private:
  CLI::App* content_ = nullptr;
  const std::optional<std::string>& contentDir_;
};

}  // namespace plumvale
