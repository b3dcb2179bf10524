#pragma once

#include <map>
#include <memory>
#include <string>

#include "host/Event.h"
#include "services/analytics/AnalyticsClients.h"

namespace Brindle {
namespace Analytics {

// One event as the analytics client takes it: a name and text attributes.
struct FirebaseEventMap {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Attributes;
};

// The analytics client's wrapper. This base is the fallback where no client exists: each call
// only writes a debug line, and Init reports readiness at once.
class FirebaseInternal {
 public:
  virtual ~FirebaseInternal() = default;

  virtual void Init();
  virtual void LogEvent(const FirebaseEventMap& event);
  virtual void OptOut();
  virtual void setUserId(const std::string& userId);
  virtual void SetValueForKey(const std::string& value, const std::string& key);
  virtual void SetCustomDimension(const std::string& value, const std::string& key);

  // Raised on the main thread once the client is usable; never when it cannot be.
  host::Event<> OnInitialized;
};

// The wrapper over the analytics client. The client answers its dependency check on a worker
// thread; the answer is handed to the main thread through the dispatcher before it sets
// anything, so the network's caches and ready flag are only ever touched there. Needs the
// dispatcher (GlobalDispatcher::Init) and must be held by a shared_ptr while it checks.
class AndroidFirebaseInternal : public FirebaseInternal,
                                public std::enable_shared_from_this<AndroidFirebaseInternal> {
 public:
  explicit AndroidFirebaseInternal(
      FirebaseClient::DependencyStatus answer = FirebaseClient::DependencyStatus::Available)
      : client_(answer) {}

  void Init() override;
  void LogEvent(const FirebaseEventMap& event) override;
  void OptOut() override;
  void setUserId(const std::string& userId) override;
  void SetValueForKey(const std::string& value, const std::string& key) override;
  void SetCustomDimension(const std::string& value, const std::string& key) override;

  bool IsEnabled() const { return _IsEnabled; }
  std::string ToString() const { return "AndroidFirebaseInternal"; }

 private:
  void DependenciesChecked(FirebaseClient::DependencyStatus status);

  FirebaseClient client_;
  bool _IsEnabled = true;
};

}  // namespace Analytics
}  // namespace Brindle
