/*
 * Gives a crash report its two written forms. to_json and from_json write and read the JSON of the
 * cache file, so both must use the same member names, while ToString makes the text that
 * CrashLoggerInternal puts into the request.
 */
#include "services/logs/CrashInfo.h"

#include <fmt/format.h>

#include "services/logs/HtmlText.h"
#include "services/logs/Ticks.h"

namespace Brindle::CrashLogger {

// The ID is not in this text, because CrashLoggerInternal sends it separately as reportKey. Date
// goes through Ticks::Format; the other numbers print as they are, so 12.5 seconds gives
// "timeSpent = 12.5".
std::string CrashInfo::ToString() const {
  std::string text = fmt::format("date = {0}", Utility::Ticks::Format(Date));
  text += fmt::format("\nbuildVersion = {0}", BuildVersion);
  text += fmt::format("\nversionCode = {0}", VersionCode);
  text += fmt::format("\nmodel = {0}", DeviceModel);
  text += fmt::format("\nsystem = {0}", SystemName);
  text += fmt::format("\nsystemVersion = {0}", SystemVersion);
  text += fmt::format("\ntimeSpent = {0}", TimeSinceSessionStart);
  text += fmt::format("\nudid = {0}", DeviceID);
  text += fmt::format("\nreason = {0}", Utility::HtmlEscape(ErrorDescription));
  text += fmt::format("\nstrackTrace = {0}", StackTrace);
  return text;
}

void to_json(host::Json& json, const CrashInfo& info) {
  json = host::Json{{"ID", info.ID},
                    {"ErrorDescription", info.ErrorDescription},
                    {"StackTrace", info.StackTrace},
                    {"BuildVersion", info.BuildVersion},
                    {"Date", info.Date},
                    {"DeviceID", info.DeviceID},
                    {"DeviceModel", info.DeviceModel},
                    {"SystemName", info.SystemName},
                    {"SystemVersion", info.SystemVersion},
                    {"VersionCode", info.VersionCode},
                    {"TimeSinceSessionStart", info.TimeSinceSessionStart}};
}

// at() throws when a member is missing, and get_to when its type does not fit; CachedLogs then
// warns and drops the file from its queue. A new member read this way makes reports cached by an
// older build unreadable.
void from_json(const host::Json& json, CrashInfo& info) {
  json.at("ID").get_to(info.ID);
  json.at("ErrorDescription").get_to(info.ErrorDescription);
  json.at("StackTrace").get_to(info.StackTrace);
  json.at("BuildVersion").get_to(info.BuildVersion);
  json.at("Date").get_to(info.Date);
  json.at("DeviceID").get_to(info.DeviceID);
  json.at("DeviceModel").get_to(info.DeviceModel);
  json.at("SystemName").get_to(info.SystemName);
  json.at("SystemVersion").get_to(info.SystemVersion);
  json.at("VersionCode").get_to(info.VersionCode);
  json.at("TimeSinceSessionStart").get_to(info.TimeSinceSessionStart);
}

}  // namespace Brindle::CrashLogger
