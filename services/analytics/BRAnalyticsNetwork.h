#pragma once

#include <string>

#include "services/analytics/BRAnalyticsNetworkType.h"

namespace Brindle {
namespace Analytics {

// An event of the older network interface: a name and a category, no attributes.
struct BREvent {
  std::string Name;
  std::string Category;
};

// The older, smaller network interface, kept for the attribution service.
class BRAnalyticsNetwork {
 public:
  virtual ~BRAnalyticsNetwork() = default;

  virtual void LogEvent(const BREvent& networkEvent, BRAnalyticsNetworkType network) = 0;
  virtual void LogScreen(const std::string& screen, BRAnalyticsNetworkType network) = 0;
  virtual void OnApplicationPause(bool pauseStatus) {}
  virtual void UpdateUserDidProvideConsent(bool didProvideConsent) {}
  virtual void OnDeferredAppLinkFetched(const std::string& url) {}
};

}  // namespace Analytics
}  // namespace Brindle
