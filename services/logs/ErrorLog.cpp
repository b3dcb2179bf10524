/*
 * Filters the game's error reports through one shared state that holds the sender, the list of
 * reported descriptions and the switch. Init must run first; LogError then drops known
 * descriptions, joins the details into one text, and passes it to the sender.
 */
#include "services/logs/ErrorLog.h"

#include <fmt/format.h>

#include "services/ApplicationInfo.h"
#include "services/Log.h"
#include "services/SystemInfoUtility.h"

namespace Brindle {
namespace {

struct State {
  std::unique_ptr<ErrorLogInternal> _Logger;
  ErrorLog::Info _ErrorDictionary;  // scratch, reused
  ErrorCache _ErrorCache;
  bool _Enabled = false;
};
State g_state;

}  // namespace

void ErrorLog::Init(std::unique_ptr<Networking::Service> service, bool sendReports) {
  g_state._Logger = std::make_unique<ErrorLogInternal>(std::move(service), sendReports);
  g_state._ErrorCache.Load();
  g_state._Enabled = true;
}

void ErrorLog::Shutdown() {
  // Replacing the whole state destroys the sender, turns reporting off and empties the list in
  // memory; the next Init loads the list from its file again.
  g_state = State{};
}

void ErrorLog::SetEnabled(bool enabled) {
  g_state._Enabled = enabled;
}

bool ErrorLog::IsEnabled() {
  return g_state._Enabled;
}

ErrorLogInternal* ErrorLog::Logger() {
  return g_state._Logger.get();
}

// Descriptions are compared as whole texts, so one containing a changing number counts as new each
// time; such details belong in additionalInfo.
void ErrorLog::LogError(const std::string& description, const std::optional<Info>& additionalInfo) {
  if (!g_state._Enabled || !g_state._Logger || g_state._ErrorCache.Contains(description)) return;
  // Both branches replace what the previous call left in the shared scratch list. The caller's
  // entries stay in front: a message "timeout" gives "message=timeout; udid=...; version=...;
  // os_version=...; ".
  Info& entries = g_state._ErrorDictionary;
  if (additionalInfo) {
    entries = *additionalInfo;
  } else {
    entries.clear();
  }
  entries.emplace_back("udid", ApplicationInfo::Udid());
  entries.emplace_back("version", fmt::format("{0} {1}", ApplicationInfo::Version(),
                                              ApplicationInfo::VersionCode()));
  entries.emplace_back("os_version", SystemInfoUtility::SystemVersion());
  std::string text;
  for (const auto& [key, value] : entries) text += fmt::format("{0}={1}; ", key, value);
  // Logged as a warning because CrashLoggerInternal turns error-level messages into crash reports.
  Log::Warning("ErrorLog", description);
  // Marked only once cached: a report that was not written is tried again the next time.
  if (g_state._Logger->LogError(description, text)) g_state._ErrorCache.Add(description);
}

void ErrorLog::LogErrorMessage(const std::string& description, const std::string& message) {
  if (message.empty()) return;
  LogError(description, Info{{"message", message}});
}

}  // namespace Brindle
