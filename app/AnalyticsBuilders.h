#pragma once

#include <string>
#include <vector>

#include "host/DataReader.h"
#include "services/analytics/BRAnalyticsNetworkType.h"

namespace plumvale {

// The analytics networks of the start-up scene (scenes/CoreAnalytics.json), in the order the
// manager walks them:
//   {"Networks": [{"Name": "Firebase", "Type": "Firebase", "IsEnabled": true}, ...]}
// Type is one of Firebase, Localytics, Tenjin.
struct AnalyticsSceneValues {
  struct Network {
    std::string name;
    Brindle::Analytics::BRAnalyticsNetworkType type;
    bool isEnabled = true;
  };
  std::vector<Network> networks;

  static AnalyticsSceneValues FromData(const host::DataReader& data);
};

// The attribution service's API key: "Analytics": {"AttributionKey": KEY} of config.json, or
// $PLUMVALE_ATTRIBUTION_KEY; 32 upper-case letters and digits. Never written to a log.
struct AnalyticsSettings {
  std::string attributionKey;

  static AnalyticsSettings FromData(const host::DataReader& data);
};

// The run-wide analytics objects of the start-up scene: the analytics manager with its
// networks, the session log (registered in the singleton registry, reading the catalogue's
// level and the wallet's balance) and the attribution starter.
void BuildAnalytics();

}  // namespace plumvale
