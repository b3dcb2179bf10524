#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/IUserConsent.h"
#include "services/analytics/AnalyticsNetwork.h"
#include "services/analytics/CrashlyticsInternal.h"
#include "services/analytics/FirebaseInternal.h"

namespace Brindle {
namespace Analytics {

// The analytics network with crash reporting. Until its client is ready it keeps the events and
// custom dimensions it is given; when readiness comes (on the main thread) it gives the client
// its user id and keys and the cached dimensions, and the next event sends the cached ones
// first, in the order they came, then itself. A client that never becomes ready would have it
// cache without end, so the event cache keeps the newest MAX_CACHED_EVENTS. A refused consent
// opts both clients out for the rest of the process; Init registers the network with the
// consent manager, which tells it the answer. Main thread only.
class FirebaseAnalyticsNetwork : public AnalyticsNetwork, public UserConsent::IUserConsent {
 public:
  static constexpr const char* DebugKey = "Debug";
  static constexpr const char* CountryKey = "Country";
  static constexpr size_t MAX_CACHED_EVENTS = 512;

  FirebaseAnalyticsNetwork();
  ~FirebaseAnalyticsNetwork() override;

  void Init() override;
  void SetCustomDimension(int dimension, const std::string& value) override;
  void SetCustomDimension(const std::string& name, const std::string& value);
  void UpdateUserDidProvideConsent(bool didProvideConsent) override;

  // The event's text as a breadcrumb of the crash reporter; nothing before a network has made
  // one.
  static void LogEvent(const AnalyticsEvent& event);
  using AnalyticsNetwork::LogEvent;

  bool IsInitialized() const { return _IsInitialized; }
  // Nothing once readiness has dropped the caches.
  const std::optional<std::deque<FirebaseEventMap>>& CachedEvents() const { return _CachedEvents; }
  const std::optional<std::map<std::string, std::string>>& CachedDimensions() const {
    return _CachedDimensions;
  }

  // The names of the game's custom dimensions by number; a number past them is sent as its
  // decimal digits.
  std::vector<std::string> DimensionNames;
  // What the stand-in client answers to its dependency check (another answer tries the path
  // of a client that cannot start).
  FirebaseClient::DependencyStatus ClientAnswer = FirebaseClient::DependencyStatus::Available;

 protected:
  void LogEventImpl(const AnalyticsEvent& event, double customerValueIncrease) override;

 private:
  void OnAnalyticsInitialized();
  void OptOutClients();

  std::shared_ptr<FirebaseInternal> _Internal;
  // Shared by the process: the static breadcrumb call reaches the newest network's reporter,
  // while that network lives.
  static std::weak_ptr<CrashlyticsInternal> _Crashlytics;
  std::shared_ptr<CrashlyticsInternal> crashlytics_;
  bool _IsInitialized = false;
  std::optional<std::deque<FirebaseEventMap>> _CachedEvents{std::in_place};
  std::optional<std::map<std::string, std::string>> _CachedDimensions{std::in_place};
  bool droppingReported_ = false;
  bool optedOut_ = false;  // for the rest of the process
};

}  // namespace Analytics
}  // namespace Brindle
