/*
 * Connects the game's events, dimensions and consent answer to an analytics wrapper and a
 * crash-reporting wrapper, both made in Init. Events are turned into text attributes at once, then
 * queued or sent depending on readiness, which the analytics wrapper signals through
 * OnInitialized. Dimensions are flushed by that signal itself, while queued events wait for the
 * next event. Init has to run before anything can reach a client.
 */
#include "services/analytics/FirebaseAnalyticsNetwork.h"

#include "host/Log.h"
#include "services/ApplicationInfo.h"
#include "services/BuildInfo.h"
#include "services/Log.h"
#include "services/consent/UserConsentManager.h"
#include "services/location/LocationFeature.h"

namespace Brindle {
namespace Analytics {

std::weak_ptr<CrashlyticsInternal> FirebaseAnalyticsNetwork::_Crashlytics;

FirebaseAnalyticsNetwork::FirebaseAnalyticsNetwork() {
  Name = "Firebase";
  type = BRAnalyticsNetworkType::Firebase;
}

FirebaseAnalyticsNetwork::~FirebaseAnalyticsNetwork() = default;

void FirebaseAnalyticsNetwork::Init() {
  Log::Verbose(*this, "Init");
  AnalyticsNetwork::Init();
  auto internal = std::make_shared<AndroidFirebaseInternal>(ClientAnswer);
  _Internal = internal;
  crashlytics_ = std::make_shared<AndroidCrashlyticsInternal>();
  _Crashlytics = crashlytics_;
  // Subscribed before Init, which may raise the event; the handler also uses crashlytics_, so that
  // must exist by now.
  _Internal->OnInitialized.Add(this, &FirebaseAnalyticsNetwork::OnAnalyticsInitialized);
  _Internal->Init();
  // Applies a refusal that came before Init. It turns the wrapper's own switch off, so a later
  // readiness does not enable collection again.
  if (optedOut_) OptOutClients();
  UserConsent::UserConsentManager::AddGDPRCompliatProvider(this);
}

void FirebaseAnalyticsNetwork::OnAnalyticsInitialized() {
  // Must be set before the cached dimensions are replayed: SetCustomDimension would otherwise put
  // each one back into the cache, and the reset would lose it.
  _IsInitialized = true;
  crashlytics_->IsInitialized = true;
  const std::string& udid = ApplicationInfo::Udid();
  _Internal->setUserId(udid);
  crashlytics_->SetUserId(udid);
  crashlytics_->SetCustomKey(DebugKey, BuildInfo::IsDebugBuild() ? "YES" : "NO");
  crashlytics_->SetCustomKey(CountryKey, Location::LocationFeature::CurrentLocation());
  if (_CachedDimensions) {
    // The map keeps the latest value per name and replays in name order, not in the order of the
    // calls.
    for (const auto& [name, value] : *_CachedDimensions) SetCustomDimension(name, value);
    _CachedDimensions.reset();
  }
}

void FirebaseAnalyticsNetwork::SetCustomDimension(int dimension, const std::string& value) {
  // With three names, 1 gives the second name, while 3 and -1 are sent as "3" and "-1".
  const bool named = dimension >= 0 && static_cast<size_t>(dimension) < DimensionNames.size();
  SetCustomDimension(
      named ? DimensionNames[static_cast<size_t>(dimension)] : std::to_string(dimension), value);
}

void FirebaseAnalyticsNetwork::SetCustomDimension(const std::string& name,
                                                  const std::string& value) {
  if (_IsInitialized) {
    // The wrapper takes the value first and the name second, the reverse of this method.
    _Internal->SetCustomDimension(value, name);
  } else if (_CachedDimensions) {
    (*_CachedDimensions)[name] = value;
  }
}

void FirebaseAnalyticsNetwork::LogEventImpl(const AnalyticsEvent& event,
                                            double customerValueIncrease) {
  FirebaseEventMap map{.Name = event.Name()};
  for (const auto& [key, value] : event.EventData()) {
    // Attributes without a name or value are left out, but an empty text is a value and stays.
    if (key.empty() || IsAbsent(value)) continue;
    map.Attributes.emplace_back(key, TextOf(value));
  }
  if (!_IsInitialized) {
    if (!_CachedEvents) return;
    // With 512 events waiting, the next one pushes out the oldest; the warning is logged only for
    // the first drop.
    if (_CachedEvents->size() >= MAX_CACHED_EVENTS) {
      if (!droppingReported_) {
        host::Log::Warning("analytics client not ready: dropping its oldest cached events");
        droppingReported_ = true;
      }
      _CachedEvents->pop_front();
    }
    _CachedEvents->push_back(std::move(map));
    return;
  }
  // A funnel reads in the order its steps happened: the cached events go before this one.
  if (_CachedEvents) {
    for (const FirebaseEventMap& cached : *_CachedEvents) _Internal->LogEvent(cached);
    _CachedEvents.reset();
  }
  _Internal->LogEvent(map);
}

void FirebaseAnalyticsNetwork::UpdateUserDidProvideConsent(bool didProvideConsent) {
  // A yes changes nothing, so it does not lift an earlier refusal.
  if (didProvideConsent) return;
  Log::Verbose(*this, "Opted Out");
  optedOut_ = true;
  // An answer before Init is kept and applied there.
  if (_Internal) OptOutClients();
}

void FirebaseAnalyticsNetwork::OptOutClients() {
  _Internal->OptOut();
  crashlytics_->OptOut();
}

void FirebaseAnalyticsNetwork::LogEvent(const AnalyticsEvent& event) {
  // lock() keeps the reporter alive for the length of the call, even though the static pointer
  // does not own it.
  if (const auto reporter = _Crashlytics.lock()) reporter->LogEvent(event.ToString());
}

}  // namespace Analytics
}  // namespace Brindle
