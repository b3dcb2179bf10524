#pragma once

#include <cstdint>
#include <string>

#include "host/Json.h"

namespace Brindle::CrashLogger {

// One crash report: the message that ended the run, where the run was, on what device. The
// crash handler writes the same JSON without this type (FatalCrashWriter), so a field added
// here goes there too.
struct CrashInfo {
  int64_t ID = 0;  // ticks since 0001-01-01 UTC (Utility::Ticks)
  std::string ErrorDescription;
  std::string StackTrace;
  std::string BuildVersion;
  int64_t Date = 0;  // ticks, the same as ID
  std::string DeviceID;
  std::string DeviceModel;
  std::string SystemName;  // the device model too
  std::string SystemVersion;
  int32_t VersionCode = 0;
  float TimeSinceSessionStart = 0.0f;  // seconds of real time

  int64_t Key() const { return ID; }
  void SetKey(int64_t key) { ID = Date = key; }
  // The ten-line text the server files: "date = ...", "buildVersion = ...", ... "strackTrace =
  // ...", lines joined by a line feed, the reason HTML-escaped.
  std::string ToString() const;
};

void to_json(host::Json& json, const CrashInfo& info);
void from_json(const host::Json& json, CrashInfo& info);

}  // namespace Brindle::CrashLogger
