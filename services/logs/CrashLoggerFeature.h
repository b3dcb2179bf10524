#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/LogFeature.h"
#include "services/logs/CrashLoggerInternal.h"
#include "services/networking/Service.h"

namespace Brindle {

// Starts the crash logger (CrashLogger::CrashLoggerInternal) with its service and the texts
// whose messages are not crashes; it lives as long as the feature.
class CrashLoggerFeature : public LogFeature {
 public:
  // Valid after Setup; before it, nothing happens.
  void SetLoggingEnabled(bool enabled) override;
  CrashLogger::CrashLoggerInternal* Logger() const { return _CrashLogger.get(); }

  std::unique_ptr<Networking::Service> SubmitCrashLogServiceAndroid;  // handed over at Setup
  std::vector<std::string> SuppressedLogMessages;

 protected:
  void Setup(IContext* context) override;

 private:
  std::unique_ptr<CrashLogger::CrashLoggerInternal> _CrashLogger;
};

}  // namespace Brindle
