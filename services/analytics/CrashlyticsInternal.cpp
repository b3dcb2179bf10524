/*
 * Records breadcrumbs for the crash reporter, either as debug lines in the base or through the
 * client in the Android wrapper. The wrapper queues breadcrumbs until its owner sets
 * IsInitialized, and the next LogEvent then empties the queue. Opt-out, user id and custom keys
 * skip the queue and go straight to the client.
 */
#include "services/analytics/CrashlyticsInternal.h"

#include "host/Log.h"
#include "services/Log.h"

namespace Brindle {
namespace Analytics {
namespace {
constexpr const char* TAG = "CrashlyticsInternal";
}

void CrashlyticsInternal::LogEvent(const std::string& message) {
  Log::Verbose(TAG, "LogEvent " + message);
}

void CrashlyticsInternal::OptOut() {
  Log::Verbose(TAG, "OptOut");
}

void CrashlyticsInternal::SetUserId(const std::string& userId) {
  Log::Verbose(TAG, "SetUserId " + userId);
}

void CrashlyticsInternal::SetCustomKey(const std::string& key, const std::string& value) {
  Log::Verbose(TAG, "SetCustomKey " + key + " = " + value);
}

void AndroidCrashlyticsInternal::LogEvent(const std::string& message) {
  if (!IsInitialized) {
    if (!_CachedCrashlyticsEvents) return;  // flushed already: nothing caches any more
    // Dropping before adding holds the limit: with 256 kept, the next message pushes out the first
    // and the size stays 256.
    if (_CachedCrashlyticsEvents->size() >= MAX_CACHED_EVENTS) {
      if (!droppingReported_) {
        host::Log::Warning("crash reporter not ready: dropping its oldest breadcrumbs");
        droppingReported_ = true;
      }
      _CachedCrashlyticsEvents->pop_front();
    }
    _CachedCrashlyticsEvents->push_back(message);
    return;
  }
  // The trail reads in the order it was left: what came before readiness goes first.
  if (_CachedCrashlyticsEvents && !_CachedCrashlyticsEvents->empty()) {
    for (const std::string& cached : *_CachedCrashlyticsEvents) client_.Log(cached);
    // The reset also marks the cache as flushed. If nothing was cached, this block is skipped and
    // the empty deque stays.
    _CachedCrashlyticsEvents.reset();
  }
  client_.Log(message);
}

void AndroidCrashlyticsInternal::OptOut() {
  client_.SetCrashlyticsCollectionEnabled(false);
}

void AndroidCrashlyticsInternal::SetUserId(const std::string& userId) {
  client_.SetUserId(userId);
}

void AndroidCrashlyticsInternal::SetCustomKey(const std::string& key, const std::string& value) {
  client_.SetCustomKey(key, value);
}

}  // namespace Analytics
}  // namespace Brindle
