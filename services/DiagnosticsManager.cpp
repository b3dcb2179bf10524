/*
 * Fetches the context once and hands it on as it is, null included when the slot is empty.
 */
#include "services/DiagnosticsManager.h"

#include "services/GlobalContext.h"

namespace Plumvale {

void DiagnosticsManager::Start() {
  Brindle::IContext* context = Brindle::GlobalContext::Get();
  if (_ErrorLogFeature) _ErrorLogFeature->Init(context);
  if (_CrashLoggerFeature) _CrashLoggerFeature->Init(context);
}

}  // namespace Plumvale
