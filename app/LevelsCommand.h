#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace plumvale {

// `plumvale levels ...`: the designers' tools over the level catalogue of a content root.
// Operations that change the catalogue renumber the names, validate the result in memory and
// rewrite CONTENT/DataBases/Levels.json only when nothing in it breaks loading or a level's
// start (members the tools do not know are kept); `validate` only checks. The exit code is 0
// when the catalogue is fine, 1 when it has problems (one line each on the error stream) or
// cannot be read or written, or when the player's store could not take every write of
// unlock-all. A --time that is not a finite number of seconds >= 0, or a negative --index, is
// refused when the command line is parsed (exit code 2).
class LevelsCommand {
 public:
  // Adds the subcommands to `app`. `contentDir` and `dataDir` are the program's --content and
  // --data-dir values; they are read when the command runs, after parsing.
  LevelsCommand(CLI::App& app, const std::optional<std::string>& contentDir,
                const std::optional<std::string>& dataDir);

  // Whether the command line chose `levels`.
  bool Parsed() const;
  int Run(std::ostream& out, std::ostream& err) const;

 private:
  enum class Operation {
    validate,
    searchNullItems,
    unlockAll,
    calculateTripple,
    deleteTripples,
    addLevel,
    addTrippleLevel,
    upgradeTrippleLevel,
    addTrippleWithIndex,
  };

  CLI::App* levels_ = nullptr;
  const std::optional<std::string>& contentDir_;
  const std::optional<std::string>& dataDir_;
  Operation operation_ = Operation::validate;
  std::vector<std::string> items_;
  std::vector<std::string> tripple_;
  float time_ = 0.0f;
  int32_t index_ = 0;
};

}  // namespace plumvale
