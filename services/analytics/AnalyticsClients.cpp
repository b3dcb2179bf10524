/*
 * Turns each client call into one Append on that client's own file: the call's name and a JSON
 * object of its arguments. The calls append on the calling thread, except the dependency check,
 * which goes through the engine's workers and so needs a running engine. Tenjin clients come from
 * a table keyed by API key that holds them weakly, so the callers' pointers decide how long one
 * lives.
 */
#include "services/analytics/AnalyticsClients.h"

#include <mutex>

#include "host/Engine.h"

namespace Brindle {
namespace Analytics {

const char* FirebaseClient::StatusName(DependencyStatus status) {
  // There is no default case; UnavailableOther leaves the switch and shares the final return,
  // which also gives a value outside the enum a text.
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
      break;
  }
  return "UnavailableOther";
}

void FirebaseClient::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> done) const {
  // The file's path is taken here, on the main thread, where the engine is known to exist.
  host::Engine::Instance().Workers().Post([answer = answer_, file = file_, done = std::move(done)] {
    file.Append("checkAndFixDependencies", {{"status", StatusName(answer)}});
    done(answer);
  });
}

void FirebaseClient::SetAnalyticsCollectionEnabled(bool enabled) const {
  file_.Append("setAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void FirebaseClient::SetUserId(const std::string& userId) const {
  file_.Append("setUserId", {{"userId", userId}});
}

void FirebaseClient::SetUserProperty(const std::string& name, const std::string& value) const {
  file_.Append("setUserProperty", {{"name", name}, {"value", value}});
}

void FirebaseClient::LogEvent(const std::string& name, const Parameters& parameters) const {
  host::Json object = host::Json::object();
  // Parameters is a list and may repeat a key; the last value wins, so {a, 1}, {a, 2} gives a = 2.
  for (const auto& [key, value] : parameters) object[key] = value;
  file_.Append("logEvent", {{"name", name}, {"parameters", std::move(object)}});
}

void CrashlyticsClient::Log(const std::string& message) const {
  file_.Append("log", {{"message", message}});
}

void CrashlyticsClient::SetCrashlyticsCollectionEnabled(bool enabled) const {
  file_.Append("setCrashlyticsCollectionEnabled", {{"enabled", enabled}});
}

void CrashlyticsClient::SetUserId(const std::string& userId) const {
  file_.Append("setUserId", {{"userId", userId}});
}

void CrashlyticsClient::SetCustomKey(const std::string& key, const std::string& value) const {
  file_.Append("setCustomKey", {{"key", key}, {"value", value}});
}

void LocalyticsClient::TagEvent(const std::string& name,
                                const std::map<std::string, std::string>& attributes,
                                int64_t customerValueIncrease) const {
  host::Json object = host::Json::object();
  for (const auto& [key, value] : attributes) object[key] = value;
  file_.Append("tagEvent", {{"name", name},
                            {"attributes", std::move(object)},
                            {"customerValueIncrease", customerValueIncrease}});
}

std::shared_ptr<TenjinClient> TenjinClient::getInstance(const std::string& apiKey) {
  // Shared while someone holds it, as the library's shared instance is; a later call after
  // every holder let go starts a new one.
  static std::mutex lock;
  // An expired entry stays and is refilled by the next call with its key, so the map grows with
  // distinct keys, not with calls.
  static std::map<std::string, std::weak_ptr<TenjinClient>> instances;
  // Held over both lookup and creation, so two threads asking for the same new key get one client.
  const std::lock_guard<std::mutex> guard(lock);
  std::weak_ptr<TenjinClient>& slot = instances[apiKey];
  std::shared_ptr<TenjinClient> instance = slot.lock();
  if (!instance) {
    instance = std::make_shared<TenjinClient>();
    slot = instance;
    // Written only when a client is made; a call that finds a living one adds no line.
    instance->file_.Append("getInstance");
  }
  return instance;
}

void TenjinClient::SetAppStoreType(AppStoreType type) {
  storeType_ = type;
  file_.Append("setAppStoreType", {{"type", static_cast<int>(type)}});
}

void TenjinClient::Connect(const std::optional<std::string>& deferredDeepLink) const {
  host::Json arguments = host::Json::object();
  // A missing link and an empty one both append "connect" with an empty object.
  if (deferredDeepLink && !deferredDeepLink->empty())
    arguments["deferredDeepLink"] = *deferredDeepLink;
  file_.Append("connect", std::move(arguments));
}

void TenjinClient::OptIn() const {
  file_.Append("optIn");
}

void TenjinClient::OptOut() const {
  file_.Append("optOut");
}

void TenjinClient::SendEvent(const std::string& name) const {
  file_.Append("sendEvent", {{"name", name}});
}

}  // namespace Analytics
}  // namespace Brindle
