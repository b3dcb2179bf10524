#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/Behaviour.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsNetwork.h"
#include "services/analytics/BRAnalyticsNetworkType.h"

namespace Plumvale {

// Sends the game's events to the analytics networks: each event goes, as a copy of its own, to
// every enabled network whose bit its mask sets, in the order the networks are listed. The
// networks are authored on the object (set before its creation) and initialised when it is
// created; a disabled one is never initialised and never sent to. Lives for the whole run.
class AnalyticsManager : public host::Behaviour {
 public:
  using AnalyticsEvent = Brindle::Analytics::AnalyticsEvent;
  using AnalyticsNetwork = Brindle::Analytics::AnalyticsNetwork;
  using NetworkType = Brindle::Analytics::BRAnalyticsNetworkType;

  void OnCreate() override { Initialize(); }

  void Initialize();
  // Nothing for a null event. A network that throws ends the walk; the error goes to the caller.
  void LogEvent(const AnalyticsEvent* logEvent, NetworkType provider, bool overrideEnable);
  void SetPrivacyOptedOut(bool optedOut, NetworkType networkType);
  void PauseDataUploading(bool isPaused, NetworkType networkType);
  void OnDeferredAppLinkFetched(const std::string& url, NetworkType networkType);
  void SetLoggingEnabled(NetworkType networkType, bool enabled);

  const std::vector<std::shared_ptr<AnalyticsNetwork>>& EnabledNetworks() const {
    return enabledNetworks;
  }

  std::vector<std::shared_ptr<AnalyticsNetwork>> Networks;

 private:
  template <class F>
  void ForEachOf(NetworkType networkType, F&& action);

  std::vector<std::shared_ptr<AnalyticsNetwork>> enabledNetworks;
};

}  // namespace Plumvale
