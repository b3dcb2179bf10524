#pragma once

#include <string>

#include "services/analytics/AnalyticsClients.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/BRAnalyticsNetworkType.h"

namespace Brindle {
namespace Analytics {

// One outside analytics service as the game's analytics manager sees it: authored with a name,
// its one type bit and an enabled switch; it receives the events addressed to its bit while
// its logging is on. The concrete networks decide what reaches their client.
class AnalyticsNetwork {
 public:
  virtual ~AnalyticsNetwork() = default;

  // Hands `event` to LogEventImpl when `overrideEnable` or the logging switch is on.
  void LogEvent(const AnalyticsEvent& event, double customerValueIncrease, bool overrideEnable);
  bool IsLoggingEnabled() const { return _IsLoggingEnabled; }
  void SetLoggingEnabled(bool enabled) { _IsLoggingEnabled = enabled; }

  virtual void Init() {}
  virtual void SetCustomDimension(int dimension, const std::string& value) {}
  virtual void SetPrivacyOptedOut(bool optedOut) {}
  virtual void PauseDataUploading(bool isPaused) {}
  virtual void OnDeferredAppLinkFetched(const std::string& url) {}
  virtual TenjinClient::AppStoreType CurrentAppStoreType() const {
    return TenjinClient::AppStoreType::googleplay;
  }
  // The tag of the network's debug lines.
  std::string ToString() const { return Name; }

  std::string Name;
  BRAnalyticsNetworkType type = BRAnalyticsNetworkType::SessionLog;
  bool IsEnabled = true;

 protected:
  virtual void LogEventImpl(const AnalyticsEvent& event, double customerValueIncrease) = 0;

 private:
  bool _IsLoggingEnabled = true;
};

}  // namespace Analytics
}  // namespace Brindle
