#pragma once

#include <filesystem>
#include <memory>

#include "host/Json.h"
#include "services/logs/CrashLoggerFeature.h"
#include "services/logs/ErrorLogFeature.h"

namespace host {
class SceneObject;
}

namespace Brindle {

// The error-log and crash-logger features as the content authors them: their services
// (services/SubmitErrorLogService.json, services/SubmitCrashLogService.json, addressed and
// keyed by config.json's "Services") and config.json's "Diagnostics":
//   {"SendReportsInDebugMode": false, "SendReportsInReleaseMode": true,
//    "SuppressedLogMessages": ["text", ...]}   (every member optional)
// PLUMVALE_SEND_REPORTS=1 (or 0) in the environment sends (or keeps) the reports whatever the
// build. Unreadable or ill-typed content throws host::DataError naming the file and member.
struct DiagnosticsFeatures {
  std::shared_ptr<ErrorLogFeature> errorLog;
  std::shared_ptr<CrashLoggerFeature> crashLogger;

  static DiagnosticsFeatures FromContent(const std::filesystem::path& contentDir);
  static DiagnosticsFeatures FromConfig(const std::filesystem::path& contentDir,
                                        const host::Json& config);

  // Hands both to the diagnostics manager of the service layer's run-wide object, which starts
  // them when it starts: a normal run sends the reports earlier runs left.
  void HandTo(host::SceneObject& runWideObject) const;
};

}  // namespace Brindle
