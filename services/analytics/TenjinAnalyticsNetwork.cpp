/*
 * Connects to Tenjin and sends event names through the client held in client_, which stays null
 * until Init, a deferred link or a refused consent fetches it with ApiKey. ApiKey therefore has to
 * be set before any of these run.
 */
#include "services/analytics/TenjinAnalyticsNetwork.h"

#include "services/Log.h"

namespace Brindle {
namespace Analytics {

TenjinAnalyticsNetwork::TenjinAnalyticsNetwork() {
  Name = "Tenjin";
  type = BRAnalyticsNetworkType::Tenjin;
}

void TenjinAnalyticsNetwork::Init() {
  AnalyticsNetwork::Init();
  InitializeTenjin(std::nullopt);
}

void TenjinAnalyticsNetwork::InitializeTenjin(const std::optional<std::string>& deferredAppLink) {
  client_ = TenjinClient::getInstance(ApiKey);
  client_->SetAppStoreType(CurrentAppStoreType());
  client_->Connect(deferredAppLink);
  Log::Verbose("Tenjin", "Tenjin Initialized.", "green");
}

void TenjinAnalyticsNetwork::OnDeferredAppLinkFetched(const std::string& url) {
  InitializeTenjin(url);
}

void TenjinAnalyticsNetwork::LogEventImpl(const AnalyticsEvent& event,
                                          double customerValueIncrease) {
  // Before Init there is no client to send through.
  if (client_) client_->SendEvent(event.Name());
}

void TenjinAnalyticsNetwork::UpdateUserDidProvideConsent(bool didProvideConsent) {
  if (didProvideConsent) return;
  Log::Verbose(*this, "Opted Out");
  // A refusal may come before Init, so the client is fetched here for the opt-out alone, without
  // connecting it.
  if (!client_) client_ = TenjinClient::getInstance(ApiKey);
  client_->OptOut();
}

}  // namespace Analytics
}  // namespace Brindle
