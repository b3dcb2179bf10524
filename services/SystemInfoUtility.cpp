/*
 * Gathers facts about the device from uname, the os-release file and the locale variables. The
 * three getters fill a DeviceTexts kept as engine state on first use and return references into
 * it; an empty text marks a value not yet read. The two parsers, RegionOfLocale and
 * DistributionOf, touch no state and work on whatever text they are given.
 */
#include "services/SystemInfoUtility.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/Engine.h"

namespace Brindle {
namespace {

struct DeviceTexts {
  std::string SYSTEM_VERSION;
  std::string OPERATING_SYSTEM;
  std::string REGION;
};
DeviceTexts& Held() {
  return host::Engine::Instance().State<DeviceTexts>();
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The value of an os-release line, unquoted: "..." and '...' lose their quotes, and a
// backslash keeps the character after it.
std::string Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    // Steps past the backslash so that the next character is copied literally: a\"b becomes a"b. A
    // backslash at the very end has nothing after it and is kept.
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    text += value[i];
  }
  return text;
}

std::string OsRelease() {
  // The standard place, then the one the standard names as its fallback.
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream in(file);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  return {};
}

}  // namespace

const std::string& SystemInfoUtility::SystemVersion() {
  DeviceTexts& texts = Held();
  utsname names{};
  // A failed uname leaves the text empty, so the next call tries again.
  if (texts.SYSTEM_VERSION.empty() && uname(&names) == 0) texts.SYSTEM_VERSION = names.release;
  return texts.SYSTEM_VERSION;
}

const std::string& SystemInfoUtility::OperatingSystem() {
  DeviceTexts& texts = Held();
  if (texts.OPERATING_SYSTEM.empty()) {
    std::string distribution = DistributionOf(OsRelease());
    if (distribution.empty()) distribution = "Linux";
    utsname names{};
    const std::string machine = uname(&names) == 0 ? names.machine : "unknown";
    texts.OPERATING_SYSTEM =
        distribution + " (kernel " + SystemVersion() + ") / " + (machine.empty() ? "?" : machine);
  }
  return texts.OPERATING_SYSTEM;
}

const std::string& SystemInfoUtility::Region() {
  DeviceTexts& texts = Held();
  if (texts.REGION.empty()) {
    // LC_ALL overrides every category; LANG is the default of all of them.
    std::string locale = Environment("LC_ALL");
    // LANG counts only when LC_ALL is unset or empty: LC_ALL "C" with LANG "de_DE" still yields
    // the default region.
    if (locale.empty()) locale = Environment("LANG");
    texts.REGION = RegionOfLocale(locale);
    if (texts.REGION.empty()) texts.REGION = DEFAULT_REGION;
  }
  return texts.REGION;
}

std::string SystemInfoUtility::RegionOfLocale(std::string_view locale) {
  // Without '.' or '@', end is npos and substr keeps the whole name. "sr_RS@latin" is cut to
  // "sr_RS", which leaves "RS" below.
  const size_t end = locale.find_first_of(".@");
  locale = locale.substr(0, end);
  const size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  const std::string_view region = locale.substr(underscore + 1);
  // "zh_Hant_TW" leaves "Hant_TW", seven characters, and so gives no region.
  if (region.size() != 2) return {};
  std::string code;
  for (const char c : region) {
    if (c >= 'a' && c <= 'z') {
      code += static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      code += c;
    } else {
      return {};
    }
  }
  return code;
}

std::string SystemInfoUtility::DistributionOf(std::string_view osRelease) {
  std::string pretty;
  std::string name;
  std::istringstream lines{std::string(osRelease)};
  for (std::string line; std::getline(lines, line);) {
    // Lines are matched from their start, so "PRETTY_NAME=" does not also pass as "NAME="; 12 and
    // 5 are the lengths of the two prefixes. A repeated key keeps its last value.
    if (line.starts_with("PRETTY_NAME=")) pretty = Unquoted(std::string_view(line).substr(12));
    if (line.starts_with("NAME=")) name = Unquoted(std::string_view(line).substr(5));
  }
  return pretty.empty() ? name : pretty;
}

}  // namespace Brindle
