#include "app/PrefsCommand.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

#include "host/DataDir.h"
#include "host/Errors.h"
#include "host/PrefStore.h"
#include "host/backends/sqlite/SqlitePrefStore.h"

namespace plumvale {
namespace {

std::filesystem::path StoreFile(const std::filesystem::path& dataDir) {
  return dataDir / "prefs" / "prefs.sqlite3";
}

// The whole of `text` as a T, or nothing.
template <class T>
std::optional<T> Parse(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// One field of a `list` line: the characters that would break the line format are escaped.
std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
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
  try {
    const bool writing = set_->parsed();
    std::error_code error;
    if (!writing && !std::filesystem::exists(file, error)) {
      // Nothing saved yet: reading creates nothing.
      if (list_->parsed()) return 0;
      err << "no preference \"" << key_ << "\" (no store at " << file.string() << ")\n";
      return 1;
    }
    if (writing) host::EnsurePrivateDirectory(dataDir);
    host::SqlitePrefStore store(file);

    if (list_->parsed()) {
      for (const auto& entry : store.List()) {
        out << Escaped(entry.key) << '\t' << entry.kind << '\t' << Escaped(entry.value) << '\n';
      }
      return 0;
    }
    if (get_->parsed()) {
      const auto entry = store.Entry(key_);
      if (!entry) {
        err << "no preference \"" << key_ << "\"\n";
        return 1;
      }
      out << entry->value << '\n';
      return 0;
    }
    if (delete_->parsed()) {
      if (!store.HasKey(key_)) {
        err << "no preference \"" << key_ << "\"\n";
        return 1;
      }
      store.DeleteKey(key_);
      if (store.HasKey(key_)) {
        err << "cannot delete \"" << key_ << "\" in " << file.string() << "\n";
        return 1;
      }
      return 0;
    }

    // set: the kind asked for, else the first that reads the whole value.
    const auto asInt = Parse<int32_t>(value_);
    const auto asFloat = Parse<float>(value_);
    std::string kind;
    std::string stored;  // the value's text as the store lists it, to check the write
    if (asInt_ || (!asFloat_ && !asString_ && asInt)) {
      if (!asInt) {
        err << "not an integer: \"" << value_ << "\"\n";
        return 1;
      }
      store.SetInt(key_, *asInt);
      kind = "int";
      stored = std::to_string(*asInt);
    } else if (asFloat_ || (!asString_ && asFloat)) {
      if (!asFloat) {
        err << "not a finite float: \"" << value_ << "\"\n";
        return 1;
      }
      store.SetFloat(key_, *asFloat);
      kind = "float";
      stored = fmt::format("{}", *asFloat);
    } else {
      store.SetString(key_, value_);
      kind = "string";
      stored = value_;
    }
    // The store logs a failed write; the exit code must say it too.
    const auto written = store.Entry(key_);
    if (!written || written->kind != kind || written->value != stored) {
      err << "cannot write \"" << key_ << "\" in " << file.string() << "\n";
      return 1;
    }
    return 0;
  } catch (const host::Error& e) {
    err << e.what() << '\n';
    return 1;
  }
}

}  // namespace plumvale
