/*
 * Wraps the analytics client for the network: the base only writes debug lines and reports ready
 * at once, while the Android wrapper first checks dependencies. That check runs on a worker, and
 * its result is passed to the main thread, where DependenciesChecked sets collection and raises
 * OnInitialized. The _IsEnabled switch, turned off by OptOut, then decides whether events, the
 * user id and properties reach the client.
 */
#include "services/analytics/FirebaseInternal.h"

#include "host/Errors.h"
#include "services/GlobalDispatcher.h"
#include "services/Log.h"

namespace Brindle {
namespace Analytics {
namespace {
constexpr const char* TAG = "FirebaseInternal";
}

void FirebaseInternal::Init() {
  Log::Verbose(TAG, "Init");
  // Raised inside Init itself, so listeners must be added before the call.
  OnInitialized.Invoke();
}

void FirebaseInternal::LogEvent(const FirebaseEventMap& event) {
  Log::Verbose(TAG, "LogEvent " + event.Name);
}

void FirebaseInternal::OptOut() {
  Log::Verbose(TAG, "OptOut");
}

void FirebaseInternal::setUserId(const std::string& userId) {
  Log::Verbose(TAG, "setUserId " + userId);
}

void FirebaseInternal::SetValueForKey(const std::string& value, const std::string& key) {
  Log::Verbose(TAG, "SetValueForKey " + key + " = " + value);
}

void FirebaseInternal::SetCustomDimension(const std::string& value, const std::string& key) {
  Log::Verbose(TAG, "SetCustomDimension " + key + " = " + value);
}

void AndroidFirebaseInternal::Init() {
  // Asked for only to learn whether a dispatcher exists, before the check is started.
  try {
    (void)GlobalDispatcher::Dispatcher();
  } catch (const host::InvalidOperationError&) {
    // The answer would have no way to the main thread: the network stays not ready, as it
    // does when the check fails. Only the tools' engines run without the service layer.
    Log::Verbose(ToString(), "no main-thread dispatcher: the client will not become ready");
    return;
  }
  // A weak pointer lets the network drop the wrapper while a check is pending. It works only if a
  // shared_ptr owns the wrapper; otherwise it is empty and readiness never comes.
  std::weak_ptr<AndroidFirebaseInternal> self = weak_from_this();
  client_.CheckAndFixDependenciesAsync([self](FirebaseClient::DependencyStatus status) {
    // On the client's worker: nothing of the wrapper is touched here.
    GlobalDispatcher::InvokeAsync([self, status] {
      // Locked only on the main thread; if the wrapper is gone by then, the result is dropped.
      if (const auto wrapper = self.lock()) wrapper->DependenciesChecked(status);
    });
  });
}

void AndroidFirebaseInternal::DependenciesChecked(FirebaseClient::DependencyStatus status) {
  if (status != FirebaseClient::DependencyStatus::Available) {
    Log::Error(ToString(), std::string("Could not resolve all Firebase dependencies: ") +
                               FirebaseClient::StatusName(status));
    // OnInitialized is not raised, so the network keeps caching.
    return;
  }
  // Comes before the event because listeners start sending at once. After an early opt-out this
  // passes false; the event is still raised, and the switch stops what the listeners send.
  client_.SetAnalyticsCollectionEnabled(_IsEnabled);
  OnInitialized.Invoke();
}

void AndroidFirebaseInternal::LogEvent(const FirebaseEventMap& event) {
  if (!_IsEnabled) return;
  FirebaseClient::Parameters parameters;
  parameters.reserve(event.Attributes.size());
  for (const auto& [key, value] : event.Attributes) {
    if (!key.empty()) parameters.emplace_back(key, value);
  }
  client_.LogEvent(event.Name, parameters);
}

void AndroidFirebaseInternal::OptOut() {
  client_.SetAnalyticsCollectionEnabled(false);
  // Nothing here sets the switch back on, so later sends through this wrapper are dropped.
  _IsEnabled = false;
}

void AndroidFirebaseInternal::setUserId(const std::string& userId) {
  if (_IsEnabled) client_.SetUserId(userId);
}

void AndroidFirebaseInternal::SetValueForKey(const std::string& value, const std::string& key) {
  if (_IsEnabled) client_.SetUserProperty(key, value);
}

void AndroidFirebaseInternal::SetCustomDimension(const std::string& value, const std::string& key) {
  // The client takes the key first, so the arguments swap; a dimension is sent as a user property,
  // just like SetValueForKey.
  if (_IsEnabled) client_.SetUserProperty(key, value);
}

}  // namespace Analytics
}  // namespace Brindle
