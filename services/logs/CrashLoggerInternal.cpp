/*
 * Turns the first accepted error or exception line of the engine's log into a cached crash report.
 * The constructor prepares the service, subscribes to the log, installs the fatal-crash writer and
 * only then submits what is queued. A log message goes from OnLogMessage to LogCrash, which
 * filters it, fills a report and hands it to the base class; UpdateServiceQuery puts a report into
 * the request.
 */
#include "services/logs/CrashLoggerInternal.h"

#include <algorithm>

#include "host/Log.h"
#include "services/ApplicationInfo.h"
#include "services/SystemInfoUtility.h"
#include "services/logs/DeviceDescription.h"
#include "services/logs/FatalCrashWriter.h"
#include "services/logs/Ticks.h"

namespace Brindle::CrashLogger {

CrashLoggerInternal::CrashLoggerInternal(std::unique_ptr<Networking::Service> service,
                                         bool sendReports,
                                         std::vector<std::string> suppressedLogMessages)
    : SimpleLogSender(std::move(service), sendReports, NAME, DIRECTORY_NAME),
      _SuppressedLogMessages(std::move(suppressedLogMessages)) {
  if (Service) {
    Service->SetQueryItem("appName", ApplicationInfo::AppName());
    Service->SetQueryItem("version", ApplicationInfo::Version());
  }
  // The callback holds a bare this, so the destructor has to remove the subscription.
  subscription_ = host::Log::MessageReceived().Add(
      [this](const host::LogMessage& message) { OnLogMessage(message); });
  // The writer gets the queue's own folder, so that CachedLogs finds its report there at the next
  // start.
  FatalCrashWriter::Install(_Logs.Directory(), DeviceFields());
  Submit();
}

CrashLoggerInternal::~CrashLoggerInternal() {
  host::Log::MessageReceived().Remove(subscription_);
  FatalCrashWriter::Uninstall();
}

CrashInfo CrashLoggerInternal::DeviceFields() {
  // Designated initializers must follow the order of CrashInfo's members; those not named keep
  // their defaults.
  return CrashInfo{.BuildVersion = ApplicationInfo::Version(),
                   .DeviceID = ApplicationInfo::Udid(),
                   .DeviceModel = DeviceDescription::DeviceModel(),
                   .SystemName = DeviceDescription::DeviceModel(),
                   .SystemVersion = SystemInfoUtility::SystemVersion(),
                   .VersionCode = ApplicationInfo::VersionCode()};
}

void CrashLoggerInternal::OnLogMessage(const host::LogMessage& message) {
  if (message.level == host::LogLevel::Error || message.level == host::LogLevel::Exception) {
    LogCrash(message.text, message.stackTrace);
  }
}

// The flag is set after all the filters, so a suppressed message does not use up the one report of
// the process. An empty stack trace is accepted, but one made only of blanks, such as a space and
// a line feed, drops the message.
void CrashLoggerInternal::LogCrash(const std::string& condition, const std::string& stackTrace) {
  if (!_Enabled || _HasDied) return;
  if (!stackTrace.empty() && stackTrace.find_first_not_of(" \t\r\n\v\f") == std::string::npos) {
    return;
  }
  const bool suppressed = std::any_of(_SuppressedLogMessages.begin(), _SuppressedLogMessages.end(),
                                      [&](const std::string& text) {
                                        return stackTrace.find(text) != std::string::npos ||
                                               condition.find(text) != std::string::npos;
                                      });
  if (suppressed) return;
  _HasDied = true;  // before the report is cached: a failed write logs an error of its own
  CrashInfo report = DeviceFields();
  report.SetKey(Utility::Ticks::Now());
  report.ErrorDescription = condition;
  report.StackTrace = stackTrace;
  report.TimeSinceSessionStart = static_cast<float>(Utility::Ticks::SecondsSinceProcessStart());
  const int64_t key = report.ID;
  LogObject(std::move(report), key);
}

// Switches both sources of reports, log messages and fatal crashes. Enabling again does not clear
// _HasDied, so a report already logged still blocks a second one.
void CrashLoggerInternal::SetEnabled(bool enabled) {
  _Enabled = enabled;
  FatalCrashWriter::SetEnabled(enabled);
}

// The "version" item set in the constructor is the running build's; the report's text names the
// build that made the report.
void CrashLoggerInternal::UpdateServiceQuery(const CrashInfo& report) {
  Service->SetQueryItem("crashLog", report.ToString());
  // The server stores a report sent again after a lost reply once, by these two.
  Service->SetQueryItem("reportKey", std::to_string(report.ID));
  Service->SetQueryItem("udid", report.DeviceID);
}

}  // namespace Brindle::CrashLogger
