#pragma once

#include <deque>
#include <optional>
#include <string>

#include "services/analytics/AnalyticsClients.h"

namespace Brindle {
namespace Analytics {

// The crash reporter's wrapper. This base is the fallback where no client exists: its calls
// only write debug lines.
class CrashlyticsInternal {
 public:
  virtual ~CrashlyticsInternal() = default;

  virtual void LogEvent(const std::string& message);
  virtual void OptOut();
  virtual void SetUserId(const std::string& userId);
  virtual void SetCustomKey(const std::string& key, const std::string& value);

  bool IsInitialized = false;
};

// The wrapper over the crash-reporting client. Breadcrumbs that come before the analytics
// client is ready are kept, at most MAX_CACHED_EVENTS of them (the oldest go first), and sent in
// order before the first one that comes after.
class AndroidCrashlyticsInternal : public CrashlyticsInternal {
 public:
  static constexpr size_t MAX_CACHED_EVENTS = 256;

  void LogEvent(const std::string& message) override;
  void OptOut() override;
  void SetUserId(const std::string& userId) override;
  void SetCustomKey(const std::string& key, const std::string& value) override;

  // Nothing once the cache has been flushed.
  const std::optional<std::deque<std::string>>& CachedEvents() const {
    return _CachedCrashlyticsEvents;
  }

 private:
  CrashlyticsClient client_;
  std::optional<std::deque<std::string>> _CachedCrashlyticsEvents{std::in_place};
  bool droppingReported_ = false;
};

}  // namespace Analytics
}  // namespace Brindle
