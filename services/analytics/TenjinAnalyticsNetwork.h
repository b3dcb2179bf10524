#pragma once

#include <memory>
#include <optional>
#include <string>

#include "services/IUserConsent.h"
#include "services/analytics/AnalyticsNetwork.h"

namespace Brindle {
namespace Analytics {

// The attribution network: connects at Init (and again when a deferred app link arrives) and
// sends each event's name alone.
class TenjinAnalyticsNetwork : public AnalyticsNetwork, public UserConsent::IUserConsent {
 public:
  TenjinAnalyticsNetwork();

  void Init() override;
  void OnDeferredAppLinkFetched(const std::string& url) override;
  void UpdateUserDidProvideConsent(bool didProvideConsent) override;

  // The attribution service's API key (a setting; never written out).
  std::string ApiKey;

 protected:
  void LogEventImpl(const AnalyticsEvent& event, double customerValueIncrease) override;

 private:
  void InitializeTenjin(const std::optional<std::string>& deferredAppLink);

  std::shared_ptr<TenjinClient> client_;
};

}  // namespace Analytics
}  // namespace Brindle
