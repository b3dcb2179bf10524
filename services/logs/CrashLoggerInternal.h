#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/Event.h"
#include "services/logs/CrashInfo.h"
#include "services/logs/SimpleLogSender.h"

namespace host {
struct LogMessage;
}

namespace Brindle::CrashLogger {

// The crash logger's sender: the first error- or exception-level message of the engine's log
// in a process becomes a crash report (cached under "Crashes", sent through the crash-log
// service as its ten-line text), unless it holds one of the suppressed texts. While it lives,
// a fatal signal or an uncaught exception also leaves a report (FatalCrashWriter), which the
// next start sends; that one is written even after a logged report, since it is the one that
// ended the run. Main thread.
class CrashLoggerInternal : public SimpleLogSender<CrashInfo> {
 public:
  static constexpr const char* NAME = "CrashLog";
  static constexpr const char* DIRECTORY_NAME = "Crashes";

  // Sends what earlier runs left at once.
  CrashLoggerInternal(std::unique_ptr<Networking::Service> service, bool sendReports,
                      std::vector<std::string> suppressedLogMessages);
  ~CrashLoggerInternal() override;

  void LogCrash(const std::string& condition, const std::string& stackTrace);
  void SetEnabled(bool enabled);
  bool HasDied() const { return _HasDied; }

  // The report's fields of this build and device, with the moment and the message left empty.
  static CrashInfo DeviceFields();

 protected:
  void UpdateServiceQuery(const CrashInfo& report) override;

 private:
  void OnLogMessage(const host::LogMessage& message);

  bool _HasDied = false;
  bool _Enabled = true;
  std::vector<std::string> _SuppressedLogMessages;
  host::Subscription subscription_;
};

}  // namespace Brindle::CrashLogger
