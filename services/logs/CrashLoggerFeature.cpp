/*
 * Builds the crash logger from the feature's settings; Setup moves the service out, so that member
 * is null afterwards.
 */
#include "services/logs/CrashLoggerFeature.h"

namespace Brindle {

void CrashLoggerFeature::Setup(IContext* context) {
  (void)context;
  _CrashLogger = std::make_unique<CrashLogger::CrashLoggerInternal>(
      std::move(SubmitCrashLogServiceAndroid), SendReports(), SuppressedLogMessages);
}

void CrashLoggerFeature::SetLoggingEnabled(bool enabled) {
  if (_CrashLogger) _CrashLogger->SetEnabled(enabled);
}

}  // namespace Brindle
