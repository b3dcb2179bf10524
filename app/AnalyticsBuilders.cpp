#include "app/AnalyticsBuilders.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsTypes.h"
#include "analytics/LogManager.h"
#include "analytics/TenjinHelper.h"
#include "core/LevelDataBase.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "screens/CoinSystem.h"
#include "services/SingletonInstance.h"
#include "services/analytics/FirebaseAnalyticsNetwork.h"
#include "services/analytics/LocalyticsAnalyticsNetwork.h"
#include "services/analytics/TenjinAnalyticsNetwork.h"

namespace plumvale {
namespace {

using Brindle::Analytics::AnalyticsNetwork;
using Brindle::Analytics::BRAnalyticsNetworkType;

constexpr const char* KEY_VARIABLE = "PLUMVALE_ATTRIBUTION_KEY";
constexpr size_t KEY_LENGTH = 32;

bool IsAttributionKey(const std::string& key) {
  if (key.size() != KEY_LENGTH) return false;
  for (const char c : key) {
    if (!std::isupper(static_cast<unsigned char>(c)) &&
        !std::isdigit(static_cast<unsigned char>(c)))
      return false;
  }
  return true;
}

std::shared_ptr<AnalyticsNetwork> MakeNetwork(const AnalyticsSceneValues::Network& values,
                                              const std::string& key) {
  std::shared_ptr<AnalyticsNetwork> network;
  switch (values.type) {
    case BRAnalyticsNetworkType::Firebase: {
      auto firebase = std::make_shared<Brindle::Analytics::FirebaseAnalyticsNetwork>();
      firebase->DimensionNames = Plumvale::CustomDimensionTypeNames();
      network = firebase;
      break;
    }
    case BRAnalyticsNetworkType::Tenjin: {
      auto tenjin = std::make_shared<Brindle::Analytics::TenjinAnalyticsNetwork>();
      tenjin->ApiKey = key;
      network = tenjin;
      break;
    }
    default:
      network = std::make_shared<Brindle::Analytics::LocalyticsAnalyticsNetwork>();
      break;
  }
  network->Name = values.name;
  network->IsEnabled = values.isEnabled;
  return network;
}

}  // namespace

AnalyticsSceneValues AnalyticsSceneValues::FromData(const host::DataReader& data) {
  AnalyticsSceneValues values;
  for (const host::DataReader& entry : data.Array("Networks", 0, 16)) {
    const host::DataReader type = entry.Member("Type");
    const std::string name = type.AsString();
    Network network{.name = entry.String("Name", name), .isEnabled = entry.Bool("IsEnabled", true)};
    if (name == "Firebase") {
      network.type = BRAnalyticsNetworkType::Firebase;
    } else if (name == "Localytics") {
      network.type = BRAnalyticsNetworkType::Localytics;
    } else if (name == "Tenjin") {
      network.type = BRAnalyticsNetworkType::Tenjin;
    } else {
      type.Fail("unknown network \"" + name + "\" (expected Firebase, Localytics or Tenjin)");
    }
    values.networks.push_back(std::move(network));
  }
  return values;
}

AnalyticsSettings AnalyticsSettings::FromData(const host::DataReader& data) {
  AnalyticsSettings settings;
  if (data.Has("Analytics")) {
    const host::DataReader analytics = data.Object("Analytics");
    settings.attributionKey = analytics.String("AttributionKey", "");
    // The message names the member, never the key.
    if (!settings.attributionKey.empty() && !IsAttributionKey(settings.attributionKey))
      analytics.Member("AttributionKey").Fail("expected 32 upper-case letters and digits");
  }
  if (const char* key = std::getenv(KEY_VARIABLE); key != nullptr) settings.attributionKey = key;
  return settings;
}

void BuildAnalytics() {
  const auto& values = host::Resources::Load<AnalyticsSceneValues>("scenes/CoreAnalytics");
  const std::string& key = host::Resources::Load<AnalyticsSettings>("config").attributionKey;

  auto& analytics = host::CreateObject("AnalyticsManager");
  host::DontDestroyOnLoad(analytics);
  auto& manager = analytics.AddConfigured<Plumvale::AnalyticsManager>([&](auto& m) {
    for (const auto& network : values.networks) m.Networks.push_back(MakeNetwork(network, key));
  });

  auto& log = host::CreateObject("LogManager");
  host::DontDestroyOnLoad(log);
  auto& logManager = log.AddConfigured<Plumvale::LogManager>([&](Plumvale::LogManager& l) {
    l.AnalyticsManager = &manager;
    l.UserLevel = [] { return LevelDataBase::Instance().CurrentLevel(); };
    l.CoinBalance = [] {
      return CoinSystem::Instance() != nullptr ? CoinSystem::Instance()->Coin() : 0;
    };
  });
  log.AddConfigured<BrindleGames::SingletonInstance>(
      [&](BrindleGames::SingletonInstance& s) { s._TargetInstance = &logManager; });

  auto& tenjin = host::CreateObject("TenjinHelper");
  host::DontDestroyOnLoad(tenjin);
  tenjin.AddConfigured<TenjinHelper>([&](TenjinHelper& t) { t.KEY = key; });
}

}  // namespace plumvale
