/*
 * Drives one shared Tenjin client, fetched by API key on first need and then held for this
 * object's life. Connecting happens at start, on resume and when a deferred link arrives, all
 * through Connect.
 */
#include "services/analytics/BRTenjinLogsUtil.h"

#include "services/Log.h"

namespace Brindle {
namespace Analytics {

void BRTenjinLogsUtil::Initialize(const std::string& deferredAppLink) {
  client_ = TenjinClient::getInstance(apiKey_);
  client_->OptIn();
  Connect(deferredAppLink);
  Log::Verbose("Tenjin", "Tenjin Initialized.", "green");
}

void BRTenjinLogsUtil::Connect(const std::string& deferredAppLink) {
  // A resume or a link can come before Initialize, so the client is fetched here too.
  if (!client_) client_ = TenjinClient::getInstance(apiKey_);
  client_->Connect(deferredAppLink);
}

void BRTenjinLogsUtil::LogEvent(const BREvent& networkEvent, BRAnalyticsNetworkType network) {
  // Until a client has been fetched, events are dropped, not cached.
  if (Addresses(network, BRAnalyticsNetworkType::Tenjin) && client_)
    client_->SendEvent(networkEvent.Name);
}

void BRTenjinLogsUtil::OnApplicationPause(bool pauseStatus) {
  // false means the app came back; the empty link makes it a plain reconnect.
  if (!pauseStatus) Connect({});
}

void BRTenjinLogsUtil::UpdateUserDidProvideConsent(bool didProvideConsent) {
  Log::Verbose("Tenjin",
               didProvideConsent ? "Tenjin Consent Opted In." : "Tenjin Consent Opted Out.",
               "green");
  if (!client_) client_ = TenjinClient::getInstance(apiKey_);
  if (didProvideConsent) {
    client_->OptIn();
  } else {
    client_->OptOut();
  }
}

void BRTenjinLogsUtil::OnDeferredAppLinkFetched(const std::string& url) {
  Connect(url);
}

}  // namespace Analytics
}  // namespace Brindle
