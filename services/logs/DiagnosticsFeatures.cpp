#include "services/logs/DiagnosticsFeatures.h"

#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "host/Errors.h"
#include "host/SceneObject.h"
#include "services/DiagnosticsManager.h"
#include "services/networking/ServiceSettings.h"

namespace Brindle {
namespace {

constexpr const char* SEND_REPORTS_VARIABLE = "PLUMVALE_SEND_REPORTS";

template <class T>
T Member(const host::Json& diagnostics, const char* name, T fallback, const std::string& file) {
  if (!diagnostics.contains(name)) return fallback;
  try {
    return diagnostics.at(name).get<T>();
  } catch (const host::Json::exception&) {
    throw host::DataError(file + ": Diagnostics." + name + ": expected " +
                          (std::is_same_v<T, bool> ? "a boolean" : "a list of texts") + ", got " +
                          host::JsonTypeName(diagnostics.at(name)));
  }
}

template <class Feature>
void ApplySwitches(Feature& feature, const host::Json& diagnostics, const std::string& file) {
  feature._SendReportsInDebugMode = Member(diagnostics, "SendReportsInDebugMode", false, file);
  feature._SendReportsInReleaseMode = Member(diagnostics, "SendReportsInReleaseMode", true, file);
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
  const std::string file = (contentDir / "config.json").string();
  const host::Json diagnostics =
      config.contains("Diagnostics") ? config.at("Diagnostics") : host::Json::object();
  if (!diagnostics.is_object()) {
    throw host::DataError(file + ": Diagnostics: expected an object, got " +
                          host::JsonTypeName(diagnostics));
  }
  const Networking::ServiceSettings settings = Networking::ServiceSettings::FromConfig(config);
  DiagnosticsFeatures features{std::make_shared<ErrorLogFeature>(),
                               std::make_shared<CrashLoggerFeature>()};
  features.errorLog->SubmitErrorLogServiceAndroid =
      Networking::Service::Load(contentDir / "services" / "SubmitErrorLogService.json", settings);
  features.crashLogger->SubmitCrashLogServiceAndroid =
      Networking::Service::Load(contentDir / "services" / "SubmitCrashLogService.json", settings);
  features.crashLogger->SuppressedLogMessages =
      Member(diagnostics, "SuppressedLogMessages", std::vector<std::string>{}, file);
  ApplySwitches(*features.errorLog, diagnostics, file);
  ApplySwitches(*features.crashLogger, diagnostics, file);
  return features;
}

void DiagnosticsFeatures::HandTo(host::SceneObject& runWideObject) const {
  auto* manager = runWideObject.GetComponent<Plumvale::DiagnosticsManager>();
  if (manager == nullptr)
    throw host::InvalidOperationError("no diagnostics manager on " + runWideObject.Name());
  manager->_ErrorLogFeature = errorLog;
  manager->_CrashLoggerFeature = crashLogger;
}

}  // namespace Brindle
