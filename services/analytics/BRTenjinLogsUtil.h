#pragma once

#include <memory>
#include <string>

#include "services/analytics/AnalyticsClients.h"
#include "services/analytics/BRAnalyticsNetwork.h"

namespace Brindle {
namespace Analytics {

// The attribution service behind the older interface: sends the names of events addressed to
// its bit, reconnects on every return from the background, and follows the consent answer.
class BRTenjinLogsUtil : public BRAnalyticsNetwork {
 public:
  explicit BRTenjinLogsUtil(std::string apiKey) : apiKey_(std::move(apiKey)) {}

  void Initialize(const std::string& deferredAppLink);
  void LogEvent(const BREvent& networkEvent, BRAnalyticsNetworkType network) override;
  void LogScreen(const std::string& screen, BRAnalyticsNetworkType network) override {}
  void OnApplicationPause(bool pauseStatus) override;
  void UpdateUserDidProvideConsent(bool didProvideConsent) override;
  void OnDeferredAppLinkFetched(const std::string& url) override;

 private:
  void Connect(const std::string& deferredAppLink);

  std::string apiKey_;                    // never written out
  std::shared_ptr<TenjinClient> client_;  // none before Initialize
};

}  // namespace Analytics
}  // namespace Brindle
