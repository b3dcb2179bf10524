/*
 * Registers the level tools under one parser entry and later runs the one that was chosen. Parsing
 * only records: a subcommand's callback stores its operation, and the options write into members
 * that the subcommands share. Run then loads the catalogue, and either answers at once (listing
 * empty entries, unlocking levels) or goes through validation, with a save when the operation
 * changed something. The parser holds the address of this object and of its members, so the object
 * must not move or die before parsing is done.
 */
#include "app/LevelsCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <ostream>

#include "app/CommandLine.h"
#include "core/LevelDataBase.h"
#include "host/DataDir.h"
#include "host/Errors.h"
#include "host/PrefStore.h"
#include "host/backends/sqlite/SqlitePrefStore.h"

namespace plumvale {
namespace {

// An option that was not given stays absent here instead of turning into an empty path.
std::optional<std::filesystem::path> AsPath(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  return std::filesystem::path(*value);
}

// The triple list the calculate-tripple rule gives for `items`.
std::vector<std::string> TrippleOf(const std::vector<std::string>& items) {
  // The count must not exceed items.size(), because the range below is built from the iterators
  // unchecked.
  const auto kept = static_cast<ptrdiff_t>(LevelDataBase::TrippleCountFor(items.size()));
  return {items.begin(), items.begin() + kept};
}

}  // namespace

LevelsCommand::LevelsCommand(CLI::App& app, const std::optional<std::string>& contentDir,
                             const std::optional<std::string>& dataDir)
    : contentDir_(contentDir), dataDir_(dataDir) {
  levels_ = app.add_subcommand("levels", "designer tools over the level catalogue");
  // A bare `levels` is refused while parsing, so the default value of operation_ is never run by
  // omission.
  levels_->require_subcommand(1);

  // The operation is captured by value, because the parameter is gone by the time the parser calls
  // back.
  auto add = [&](const char* name, const char* help, Operation operation) {
    CLI::App* sub = levels_->add_subcommand(name, help);
    sub->callback([this, operation] { operation_ = operation; });
    return sub;
  };
  // Subcommands with this option share time_; when it is left out, the time stays 0.
  auto timeOption = [&](CLI::App* sub, const char* help) {
    sub->add_option("--time", time_, help)->check(CheckSeconds);
  };
  // The delimiter splits one argument into entries: a,b,c fills items_ with three names.
  auto itemsOption = [&](CLI::App* sub) {
    sub->add_option("--items", items_, "item template names, comma separated")
        ->delimiter(',')
        ->required();
  };

  add("validate",
      "check the catalogue: names, item templates, tutorial places, prices (`content validate` "
      "checks every content file)",
      Operation::validate);
  add("search-null-items", "list the empty entries of every level's pair list",
      Operation::searchNullItems);
  add("unlock-all", "mark every level done in the player's data directory", Operation::unlockAll);
  add("calculate-tripple", "derive every triple list from the pair list (multiples of 6)",
      Operation::calculateTripple);
  add("delete-tripples", "empty the triple list of every level but the first",
      Operation::deleteTripples);

  CLI::App* addLevel = add("add-level", "append a level", Operation::addLevel);
  itemsOption(addLevel);
  addLevel
      ->add_option("--tripple", tripple_,
                   "triple-mode item names (default: the calculate-tripple rule over --items)")
      ->delimiter(',');
  timeOption(addLevel, "golden time, seconds");

  CLI::App* addTripple =
      add("add-tripple-level", "append a level for mode Tripple only", Operation::addTrippleLevel);
  itemsOption(addTripple);
  timeOption(addTripple, "golden time, seconds");

  CLI::App* upgrade =
      add("upgrade-tripple-level", "replace a level's triple list (append a level past the end)",
          Operation::upgradeTrippleLevel);
  // Only the lower end is checked here: an index past the last level is accepted, since it means
  // appending.
  upgrade->add_option("--index", index_, "0-based level index")
      ->transform(WholeNumber<int32_t>(0))
      ->required();
  itemsOption(upgrade);
  timeOption(upgrade, "golden time of an appended level, seconds");

  CLI::App* withIndex = add("add-tripple-with-index",
                            "replace a level's triple list (past the end: append a level "
                            "with both lists)",
                            Operation::addTrippleWithIndex);
  withIndex->add_option("--index", index_, "0-based level index")
      ->transform(WholeNumber<int32_t>(0))
      ->required();
  itemsOption(withIndex);
}

bool LevelsCommand::Parsed() const {
  return levels_->parsed();
}

int LevelsCommand::Run(std::ostream& out, std::ostream& err) const {
  try {
    const std::filesystem::path content = host::ResolveContentDir(AsPath(contentDir_));
    const std::filesystem::path file = LevelDataBase::FileIn(content);
    LevelDataBase catalogue = LevelDataBase::FromFile(file);

    // True unless a case clears it, so a new operation that only reads must set it to false or
    // return early; otherwise the file is rewritten.
    bool changed = true;
    switch (operation_) {
      case Operation::validate:
        changed = false;
        break;
      case Operation::searchNullItems:
        for (const std::string& line : catalogue.SearchForNullItems()) out << line << '\n';
        // Returns before validation, so the exit code is 0 even when empty entries were listed.
        return 0;
      case Operation::unlockAll: {
        const std::filesystem::path prefs = host::ResolveDataDir(AsPath(dataDir_)) / "prefs";
        // Comes before the store is opened, because the store's file lies in this directory.
        host::EnsurePrivateDirectory(prefs);
        host::SqlitePrefStore store(prefs / "prefs.sqlite3");
        catalogue.UnlockAll(store);
        // Flushed before the failures are counted, so that one raised by the flush itself is not
        // missed.
        store.Flush();
        // The store logs each write it cannot do and goes on; the command must not say it did.
        if (const uint64_t failed = store.Failures(); failed > 0) {
          err << store.File().string() << ": the levels are not unlocked: " << failed
              << (failed == 1 ? " operation" : " operations") << " of the store failed\n";
          return 1;
        }
        out << "unlocked " << catalogue.Count() << " levels in " << store.File().string() << '\n';
        return 0;
      }
      case Operation::calculateTripple:
        for (const std::string& line : catalogue.CalculateTripple()) out << line << '\n';
        break;
      case Operation::deleteTripples:
        catalogue.DeleteTripples();
        break;
      case Operation::addLevel:
        // An empty tripple_ stands for an option that was not given; a given list is passed on as
        // it is.
        catalogue.AddLevel(items_, tripple_.empty() ? TrippleOf(items_) : tripple_, time_);
        break;
      case Operation::addTrippleLevel:
        catalogue.AddTrippleLevel(items_, time_);
        break;
      case Operation::upgradeTrippleLevel:
        catalogue.UpgradeTrippleLevel(index_, items_, time_);
        break;
      case Operation::addTrippleWithIndex:
        // No time is passed, which matches a subcommand without a --time option.
        catalogue.AddTrippleWithIndex(items_, index_);
        break;
    }

    // The changed catalogue is checked in memory; the file is written only when it loads and
    // every level can start.
    if (changed) catalogue.RenumberNames();
    const std::vector<LevelDataBase::Problem> problems = catalogue.Validate(content);
    for (const LevelDataBase::Problem& problem : problems) err << problem.text << '\n';
    if (changed) {
      // Problems of both sorts are already printed at this point. Of three problems with one
      // marked blocksSave, three lines appear, the count here is 1 and the file stays as it was.
      const auto blocking = std::count_if(problems.begin(), problems.end(),
                                          [](const auto& problem) { return problem.blocksSave; });
      if (blocking > 0) {
        err << file.string() << ": not written: " << blocking
            << (blocking == 1 ? " problem above breaks" : " problems above break")
            << " the changed catalogue\n";
        return 1;
      }
      if (!catalogue.Save(file)) {
        err << file.string() << ": cannot be written\n";
        return 1;
      }
      out << "wrote " << catalogue.Count() << " levels to " << file.string() << '\n';
    }
    // Also reached after a save, so a run can write the file and still end with 1 when problems
    // remain that do not block it.
    if (!problems.empty()) return 1;
    out << "ok: " << catalogue.Count() << " levels\n";
    return 0;
  } catch (const host::Error& e) {
    // Only host::Error and types derived from it become a message and exit code 1; other
    // exceptions pass on to the caller.
    err << e.what() << '\n';
    return 1;
  }
}

}  // namespace plumvale
