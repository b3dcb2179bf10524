/*
 * Gates events: one reaches a network's LogEventImpl only with its logging switch on or the
 * caller's override.
 */
#include "services/analytics/AnalyticsNetwork.h"

namespace Brindle {
namespace Analytics {

void AnalyticsNetwork::LogEvent(const AnalyticsEvent& event, double customerValueIncrease,
                                bool overrideEnable) {
  if (overrideEnable || _IsLoggingEnabled) LogEventImpl(event, customerValueIncrease);
}

}  // namespace Analytics
}  // namespace Brindle
