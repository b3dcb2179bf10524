#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/analytics/JsonlClient.h"

namespace Brindle {
namespace Analytics {

// The desktop build's stand-ins for the outside analytics, crash-reporting, event-tagging and
// attribution libraries: each offers the calls the networks make and writes every call as a
// line of its own JSONL file (JsonlClient). They keep no state beyond what a call needs.

// The analytics client.
class FirebaseClient {
 public:
  enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
  };
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  explicit FirebaseClient(DependencyStatus answer = DependencyStatus::Available)
      : answer_(answer) {}

  // Checks the client's dependencies on a worker thread of the engine and calls `done` there,
  // with the status (`answer`, which a test sets to try the failure path). The line is written
  // when the check ends.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) const;
  void SetAnalyticsCollectionEnabled(bool enabled) const;
  void SetUserId(const std::string& userId) const;
  void SetUserProperty(const std::string& name, const std::string& value) const;
  void LogEvent(const std::string& name, const Parameters& parameters) const;

  static const char* StatusName(DependencyStatus status);

 private:
  DependencyStatus answer_;
  JsonlClient file_{"firebase"};
};

// The crash-reporting client.
class CrashlyticsClient {
 public:
  void Log(const std::string& message) const;
  void SetCrashlyticsCollectionEnabled(bool enabled) const;
  void SetUserId(const std::string& userId) const;
  void SetCustomKey(const std::string& key, const std::string& value) const;

 private:
  JsonlClient file_{"crashlytics"};
};

// The event-tagging client.
class LocalyticsClient {
 public:
  void TagEvent(const std::string& name, const std::map<std::string, std::string>& attributes,
                int64_t customerValueIncrease) const;

 private:
  JsonlClient file_{"localytics"};
};

// The attribution client: one shared instance per API key, for as long as someone holds it.
// The key itself is never written out.
class TenjinClient {
 public:
  enum class AppStoreType { unspecified = 0, googleplay = 1, amazon = 2, other = 3 };

  static std::shared_ptr<TenjinClient> getInstance(const std::string& apiKey);

  void SetAppStoreType(AppStoreType type);
  // With a deferred deep link when one is given and not empty.
  void Connect(const std::optional<std::string>& deferredDeepLink = std::nullopt) const;
  void OptIn() const;
  void OptOut() const;
  void SendEvent(const std::string& name) const;

  AppStoreType StoreType() const { return storeType_; }

 private:
  AppStoreType storeType_ = AppStoreType::unspecified;
  JsonlClient file_{"tenjin"};
};

}  // namespace Analytics
}  // namespace Brindle
