/*
 * Tags an analytics event with the Localytics client under the event's own name, after TextOf has
 * turned each attribute value into text; customerValueIncrease is not passed on.
 */
#include "services/analytics/LocalyticsAnalyticsNetwork.h"

#include <map>

namespace Brindle {
namespace Analytics {

LocalyticsAnalyticsNetwork::LocalyticsAnalyticsNetwork() {
  Name = "Localytics";
  type = BRAnalyticsNetworkType::Localytics;
}

void LocalyticsAnalyticsNetwork::LogEventImpl(const AnalyticsEvent& event,
                                              double customerValueIncrease) {
  std::map<std::string, std::string> attributes;
  for (const auto& [key, value] : event.EventData()) attributes[key] = TextOf(value);
  client_.TagEvent(event.Name(), attributes, 0);
}

}  // namespace Analytics
}  // namespace Brindle
