/*
 * Passes each call on to the enabled networks that the caller's mask addresses. Initialize builds
 * the enabled list from Networks, and the other methods walk that list through ForEachOf, so a
 * call made before it reaches no network. Later changes to Networks or to IsEnabled alter the list
 * only when Initialize runs again.
 */
#include "analytics/AnalyticsManager.h"

namespace Plumvale {

using Brindle::Analytics::Addresses;

void AnalyticsManager::Initialize() {
  // Without this a second call would list the networks twice. It still calls Init again on each
  // enabled one.
  enabledNetworks.clear();
  for (const std::shared_ptr<AnalyticsNetwork>& network : Networks) {
    if (network == nullptr || !network->IsEnabled) continue;
    network->Init();
    // Listed only after Init returns, so a network whose Init throws gets no events.
    enabledNetworks.push_back(network);
  }
}

template <class F>
void AnalyticsManager::ForEachOf(NetworkType networkType, F&& action) {
  for (const std::shared_ptr<AnalyticsNetwork>& network : enabledNetworks) {
    if (Addresses(networkType, network->type)) action(*network);
  }
}

void AnalyticsManager::LogEvent(const AnalyticsEvent* logEvent, NetworkType provider,
                                bool overrideEnable) {
  if (logEvent == nullptr) return;
  ForEachOf(provider, [&](AnalyticsNetwork& network) {
    // A copy each: a network that changes its attributes changes no other network's.
    network.LogEvent(logEvent->Clone(), logEvent->CustomerValueIncrease, overrideEnable);
  });
}

void AnalyticsManager::SetPrivacyOptedOut(bool optedOut, NetworkType networkType) {
  ForEachOf(networkType, [&](AnalyticsNetwork& network) { network.SetPrivacyOptedOut(optedOut); });
}

void AnalyticsManager::PauseDataUploading(bool isPaused, NetworkType networkType) {
  ForEachOf(networkType, [&](AnalyticsNetwork& network) { network.PauseDataUploading(isPaused); });
}

void AnalyticsManager::OnDeferredAppLinkFetched(const std::string& url, NetworkType networkType) {
  ForEachOf(networkType, [&](AnalyticsNetwork& network) { network.OnDeferredAppLinkFetched(url); });
}

void AnalyticsManager::SetLoggingEnabled(NetworkType networkType, bool enabled) {
  ForEachOf(networkType, [&](AnalyticsNetwork& network) { network.SetLoggingEnabled(enabled); });
}

}  // namespace Plumvale
