#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace plumvale {

// `plumvale prefs list | get KEY | set KEY VALUE [--int|--float|--string] | delete KEY`: reads
// and edits the preferences in DATA/prefs/prefs.sqlite3 directly, without an engine (the game
// may be running; the store tolerates a second connection).
//   list    one line a preference, sorted by key: KEY<TAB>KIND<TAB>VALUE, where a backslash,
//           tab, line feed or carriage return inside a key or a value is written \\ \t \n \r
//   get     the value alone, as stored
//   set     without a kind flag, VALUE is an int when it reads as one, else a float when it
//           reads as a finite one, else a string; a number that is neither (99999999999, 1e39,
//           nan) is refused rather than rounded or kept as a text (--float or --string say so)
//   delete  removes the key
// A missing key (get, delete), a store that cannot be opened, or a read or write that the store
// could not do gives a message on standard error and exit code 1; a value refused for `set`
// (not of the asked kind, or not a number a preference holds) exit code 2. Nothing is written
// to standard output then.
class PrefsCommand {
 public:
  // Registers `prefs` and its actions as subcommands of `app`; `app` must outlive this.
  explicit PrefsCommand(CLI::App& app);

  // Whether the parsed command line chose `prefs`.
  bool Parsed() const;

  // Runs the chosen action on the store of the data directory `dataDir`; returns the exit code.
  int Run(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) const;

 private:
  CLI::App* command_;
  CLI::App* list_;
  CLI::App* get_;
  CLI::App* set_;
  CLI::App* delete_;
  std::string key_;
  std::string value_;
  bool asInt_ = false;
  bool asFloat_ = false;
  bool asString_ = false;
};

}  // namespace plumvale
