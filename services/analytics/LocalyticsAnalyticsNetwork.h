#pragma once

#include "services/analytics/AnalyticsNetwork.h"

namespace Brindle {
namespace Analytics {

// The event-tagging network: every event is tagged under its name with its attributes as
// texts; the customer value it adds is not reported.
class LocalyticsAnalyticsNetwork : public AnalyticsNetwork {
 public:
  LocalyticsAnalyticsNetwork();

 protected:
  void LogEventImpl(const AnalyticsEvent& event, double customerValueIncrease) override;

 private:
  LocalyticsClient client_;
};

}  // namespace Analytics
}  // namespace Brindle
