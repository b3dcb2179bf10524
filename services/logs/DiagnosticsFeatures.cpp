/*
 * Builds the two reporting features from the content folder and passes them to the diagnostics
 * manager. FromContent reads config.json and leaves the rest to FromConfig, which loads one
 * service for each feature, copies the suppressed texts to the crash logger and sets the send
 * switches of both. HandTo comes last and must run before the manager starts the features, since
 * their services and switches have to be in place by then.
 */
#include "services/logs/DiagnosticsFeatures.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "host/DataReader.h"
#include "host/Errors.h"
#include "host/SceneObject.h"
#include "services/DiagnosticsManager.h"
#include "services/networking/ServiceSettings.h"

namespace Brindle {
namespace {

constexpr const char* SEND_REPORTS_VARIABLE = "PLUMVALE_SEND_REPORTS";

// Config values come first and the environment variable overrides both of them, so the build mode
// no longer matters once it is set. Unset or empty, it changes nothing. Only the exact text "0"
// keeps the reports: "1" sends them, and so does "false".
template <class Feature>
void ApplySwitches(Feature& feature, const host::DataReader& diagnostics) {
  feature._SendReportsInDebugMode = diagnostics.Bool("SendReportsInDebugMode", false);
  feature._SendReportsInReleaseMode = diagnostics.Bool("SendReportsInReleaseMode", true);
  if (const char* chosen = std::getenv(SEND_REPORTS_VARIABLE); chosen != nullptr && *chosen) {
    const bool send = std::string(chosen) != "0";
    feature._SendReportsInDebugMode = feature._SendReportsInReleaseMode = send;
  }
}

}  // namespace

DiagnosticsFeatures DiagnosticsFeatures::FromContent(const std::filesystem::path& contentDir) {
  return FromConfig(contentDir, host::ReadJsonFile(contentDir / "config.json"));
}

DiagnosticsFeatures DiagnosticsFeatures::FromConfig(const std::filesystem::path& contentDir,
                                                    const host::Json& config) {
  // Takes the place of an absent "Diagnostics" object, so the code below needs no second path: the
  // switches get their defaults, false for debug and true for release, and no text is suppressed.
  static const host::Json NONE = host::Json::object();
  const host::DataReader data(config, (contentDir / "config.json").string());
  const host::DataReader diagnostics = data.Has("Diagnostics")
                                           ? data.Object("Diagnostics")
                                           : host::DataReader(NONE, data.File(), "Diagnostics");
  const Networking::ServiceSettings settings = Networking::ServiceSettings::FromConfig(config);
  DiagnosticsFeatures features{std::make_shared<ErrorLogFeature>(),
                               std::make_shared<CrashLoggerFeature>()};
  features.errorLog->SubmitErrorLogServiceAndroid =
      Networking::Service::Load(contentDir / "services" / "SubmitErrorLogService.json", settings);
  features.crashLogger->SubmitCrashLogServiceAndroid =
      Networking::Service::Load(contentDir / "services" / "SubmitCrashLogService.json", settings);
  if (diagnostics.Has("SuppressedLogMessages")) {
    for (const host::DataReader& text : diagnostics.Array("SuppressedLogMessages"))
      features.crashLogger->SuppressedLogMessages.push_back(text.AsString());
  }
  ApplySwitches(*features.errorLog, diagnostics);
  ApplySwitches(*features.crashLogger, diagnostics);
  return features;
}

// Copies the shared pointers, so the manager and this object own the same two features. The
// manager component must already be on the object; otherwise this throws before either feature is
// handed over.
void DiagnosticsFeatures::HandTo(host::SceneObject& runWideObject) const {
  auto* manager = runWideObject.GetComponent<Plumvale::DiagnosticsManager>();
  if (manager == nullptr)
    throw host::InvalidOperationError("no diagnostics manager on " + runWideObject.Name());
  manager->_ErrorLogFeature = errorLog;
  manager->_CrashLoggerFeature = crashLogger;
}

}  // namespace Brindle
