/*
 * Registers the actions with CLI11, whose parse fills the members, and then runs the chosen one on
 * the SQLite store. Run settles the kind and value of `set` first, so a refused value returns 2
 * before any directory or store is touched. Next it answers for a store file that does not exist,
 * and only then opens the store for the one action. Since store calls report trouble through a
 * failure count, each result is checked against that count before it is believed.
 */
#include "app/PrefsCommand.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "app/CommandLine.h"
#include "host/DataDir.h"
#include "host/Errors.h"
#include "host/PrefStore.h"
#include "host/backends/sqlite/SqlitePrefStore.h"

namespace plumvale {
namespace {

std::filesystem::path StoreFile(const std::filesystem::path& dataDir) {
  return dataDir / "prefs" / "prefs.sqlite3";
}

// Whether `text` reads as a number at all, finite or not, whatever its size ("1e39", "nan",
// "99999999999"): such a text is never taken for a string unless --string says so.
bool ReadsAsNumber(const std::string& text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // std::from_chars takes a leading minus but no plus, so the plus is stepped over; a lone "+"
  // leaves an empty range and is no number.
  if (begin != end && *begin == '+') ++begin;
  double value = 0.0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // The whole text must be consumed: "12px" stops at the p and fails, while "1e999" passes
  // although it overflows a double.
  return begin != end && stop == end &&
         (error == std::errc() || error == std::errc::result_out_of_range);
}

// Whether `text` is an integer literal: an optional sign and digits.
bool IsIntegerLiteral(const std::string& text) {
  // Index where the digits must begin; for a lone "-" it is 1, equal to the size, so the test
  // below fails.
  const size_t first = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  return text.size() > first && text.find_first_not_of("0123456789", first) == std::string::npos;
}

constexpr const char* INT_RANGE = "-2147483648 to 2147483647";

// One field of a `list` line: the characters that would break the line format are escaped.
std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      // The backslash is doubled too, so a real tab (\t) and a backslash followed by the letter t
      // (\\t) stay distinct.
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

// CLI11 keeps references to the members bound here, so this object must stay in place until
// parsing is over. The actions can share key_ because exactly one of them is accepted per run.
PrefsCommand::PrefsCommand(CLI::App& app) {
  command_ = app.add_subcommand("prefs", "inspect or edit the saved preferences");
  command_->require_subcommand(1);
  list_ = command_->add_subcommand("list", "print every preference: key, kind and value");
  get_ = command_->add_subcommand("get", "print the value of a preference");
  get_->add_option("KEY", key_, "the preference's key")->required();
  set_ = command_->add_subcommand("set", "write a preference (kind inferred unless given)");
  set_->add_option("KEY", key_, "the preference's key")->required();
  set_->add_option("VALUE", value_, "the value")->required();
  auto* asInt = set_->add_flag("--int", asInt_, "store VALUE as an integer");
  auto* asFloat = set_->add_flag("--float", asFloat_, "store VALUE as a float");
  auto* asString = set_->add_flag("--string", asString_, "store VALUE as a text");
  // CLI11 makes an exclusion mutual, so these calls cover all three pairs of flags.
  asInt->excludes(asFloat)->excludes(asString);
  asFloat->excludes(asString);
  delete_ = command_->add_subcommand("delete", "remove a preference");
  delete_->add_option("KEY", key_, "the preference's key")->required();
}

bool PrefsCommand::Parsed() const {
  return command_->parsed();
}

int PrefsCommand::Run(const std::filesystem::path& dataDir, std::ostream& out,
                      std::ostream& err) const {
  const auto file = StoreFile(dataDir);
  // The kind and value to store, from the words of `set`: refused values say why first.
  std::string kind = "string";
  std::optional<int32_t> asInt;
  std::optional<float> asFloat;
  if (set_->parsed()) {
    asInt = ParseNumber<int32_t>(value_);
    asFloat = ParseNumber<float>(value_);
    const bool inferred = !asInt_ && !asFloat_ && !asString_;
    // Refusing here is what lets the write at the end dereference asInt; the next check does the
    // same for asFloat.
    if (asInt_ && !asInt) {
      err << "prefs set: not an integer from " << INT_RANGE << ": \"" << value_ << "\"\n";
      return 2;
    }
    if (asFloat_ && !asFloat) {
      err << "prefs set: not a finite float: \"" << value_ << "\"\n";
      return 2;
    }
    // Must come before the float is considered: 99999999999 does not fit an int but reads as a
    // float, and would otherwise be stored rounded.
    if (inferred && !asInt && IsIntegerLiteral(value_)) {
      err << "prefs set: \"" << value_ << "\" is outside the integers a preference holds ("
          << INT_RANGE << "); give --float to store it rounded to a float, or --string\n";
      return 2;
    }
    // 1e39 is beyond a float but within a double, so ReadsAsNumber catches it here; "abc" passes
    // on and stays a string.
    if (inferred && !asInt && !asFloat && ReadsAsNumber(value_)) {
      err << "prefs set: \"" << value_
          << "\" is not a finite number a float holds; give --string to store the text\n";
      return 2;
    }
    // The integer is tried first because a text such as 7 also reads as a float. With --string
    // neither branch applies, and 7 is kept as text.
    if (asInt_ || (inferred && asInt)) {
      kind = "int";
    } else if (asFloat_ || (inferred && asFloat)) {
      kind = "float";
    }
  }
  try {
    std::error_code error;
    if (!set_->parsed() && !std::filesystem::exists(file, error)) {
      // Nothing saved yet: reading creates nothing.
      if (list_->parsed()) return 0;
      err << "no preference \"" << key_ << "\" (no store at " << file.string() << ")\n";
      return 1;
    }
    // Only `set` can get here without a store file, so only it has to make the directory, and it
    // must do so before the store opens.
    if (set_->parsed()) host::EnsurePrivateDirectory(dataDir);
    host::SqlitePrefStore store(file);
    // The store logs what it cannot do and goes on; the exit code must say it too.
    auto failed = [&store](const char* what, const std::string& key, std::ostream& to) {
      // Comparing with zero is enough because this store object serves a single action.
      if (store.Failures() == 0) return false;
      to << "cannot " << what << (key.empty() ? "" : " \"" + key + "\"") << " in "
         << store.File().string() << "\n";
      return true;
    };

    if (list_->parsed()) {
      const std::vector<host::PrefEntry> entries = store.List();
      // Checked before the first line is printed, so a failed listing leaves standard output
      // empty.
      if (failed("list the preferences", {}, err)) return 1;
      for (const auto& entry : entries) {
        out << Escaped(entry.key) << '\t' << entry.kind << '\t' << Escaped(entry.value) << '\n';
      }
      return 0;
    }
    if (get_->parsed()) {
      const auto entry = store.Entry(key_);
      // Asked before the empty check, so a failed read is not reported as a missing key.
      if (failed("read", key_, err)) return 1;
      if (!entry) {
        err << "no preference \"" << key_ << "\"\n";
        return 1;
      }
      out << entry->value << '\n';
      return 0;
    }
    if (delete_->parsed()) {
      // Looked up first so that deleting an absent key can be told from a deletion and return 1.
      const bool present = store.HasKey(key_);
      if (failed("read", key_, err)) return 1;
      if (!present) {
        err << "no preference \"" << key_ << "\"\n";
        return 1;
      }
      store.DeleteKey(key_);
      return failed("delete", key_, err) ? 1 : 0;
    }

    if (kind == "int") {
      store.SetInt(key_, *asInt);
    } else if (kind == "float") {
      store.SetFloat(key_, *asFloat);
    } else {
      store.SetString(key_, value_);
    }
    return failed("write", key_, err) ? 1 : 0;
  } catch (const host::Error& e) {
    err << e.what() << '\n';
    return 1;
  }
}

}  // namespace plumvale
