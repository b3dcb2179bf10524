#pragma once

#include <memory>
#include <string>

#include "host/Behaviour.h"
#include "services/analytics/AnalyticsClients.h"

// Connects the attribution client when it starts and on every return from the background.
// Lives for the whole run.
class TenjinHelper : public host::Behaviour {
 public:
  using AppStoreType = Brindle::Analytics::TenjinClient::AppStoreType;

  void Start() override { TenjinConnect(); }
  void OnApplicationPause(bool paused) override {
    if (!paused) TenjinConnect();
  }
  void TenjinConnect();

  std::string KEY;  // the attribution API key (a setting; never written out)
  AppStoreType _CurrentStoreBuild = AppStoreType::googleplay;

 private:
  std::shared_ptr<Brindle::Analytics::TenjinClient> client_;
};
