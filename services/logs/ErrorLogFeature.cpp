/*
 * Ties the error log's life to this feature: Setup gives it the service, and the destructor stops
 * it only if Setup ran.
 */
#include "services/logs/ErrorLogFeature.h"

#include "services/logs/ErrorLog.h"

namespace Brindle {

ErrorLogFeature::~ErrorLogFeature() {
  if (started_) ErrorLog::Shutdown();
}

void ErrorLogFeature::Setup(IContext* context) {
  (void)context;
  ErrorLog::Init(std::move(SubmitErrorLogServiceAndroid), SendReports());
  started_ = true;
}

void ErrorLogFeature::SetLoggingEnabled(bool enabled) {
  ErrorLog::SetEnabled(enabled);
}

}  // namespace Brindle
