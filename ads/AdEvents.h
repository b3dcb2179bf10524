#pragma once

#include <functional>
#include <string>

#include "host/Event.h"

namespace Monetization {
namespace Ads {

// What one ad attempt, success or failure reports to the session log.
struct AdEventArgs {
  static constexpr const char* SOURCE_MAINMENU = "main_menu";
  static constexpr const char* SOURCE_GAMESCREEN = "game_screen";
  static constexpr const char* DEFAULT_NETWORK_VALUE = "ironSource";
  static constexpr const char* DEFAULT_STRING_UNDEFINED = "undefined";
  static constexpr const char* STATE_ATTEMPT = "attempt";
  static constexpr const char* STATE_SUCCESS = "success";
  static constexpr const char* STATE_FAIL = "fail";
  static constexpr const char* ERROR_AD_NOT_READY = "ad_not_ready";

  std::string ErrorString = DEFAULT_STRING_UNDEFINED;
  std::string Source = DEFAULT_STRING_UNDEFINED;
  std::string Network = DEFAULT_NETWORK_VALUE;
  std::string State = DEFAULT_STRING_UNDEFINED;
  int Val = 0;
  int SuccessCount = 0;  // the session log's running count of successes of this ad kind
  bool IsIDFA = false;
  float FillTime = 0.0f;  // seconds
  float WaitTime = 0.0f;  // seconds
};

// Run when an ad flow is over (closed, or not shown); may be empty.
using AdCallback = std::function<void()>;

// A process-wide ad event channel: listeners in the order added, each called by Raise. One
// type per channel, so each has its own Instance(), made on first use. Main thread only.
template <class Self, class... Args>
class AdChannel {
 public:
  static Self& Instance() {
    static Self channel;
    return channel;
  }
  host::Subscription Add(typename host::Event<Args...>::Handler listener) {
    return listeners_.Add(std::move(listener));
  }
  template <class T>
  host::Subscription Add(T* object, void (T::*method)(Args...)) {
    return listeners_.Add(object, method);
  }
  bool Remove(host::Subscription listener) { return listeners_.Remove(listener); }
  template <class T>
  bool Remove(T* object, void (T::*method)(Args...)) {
    return listeners_.Remove(object, method);
  }
  void Raise(Args... args) { listeners_.Invoke(args...); }
  size_t Count() const { return listeners_.Count(); }

 private:
  host::Event<Args...> listeners_;
};

// Raised by the session controller when the win page opens.
class OnLevelWonAdEvent : public AdChannel<OnLevelWonAdEvent, const AdCallback&> {};
// Raised by nothing in the game today; the ads manager listens.
class OnLevelLoseAdEvent : public AdChannel<OnLevelLoseAdEvent, const AdCallback&> {};
// A lose ad after a delay in seconds of game time.
class OnDelayedLevelLoaseAdEvent
    : public AdChannel<OnDelayedLevelLoaseAdEvent, float, const AdCallback&> {};
class OnBannerAdEvent : public AdChannel<OnBannerAdEvent, const AdEventArgs&> {};
class OnInterstitialAdEvent : public AdChannel<OnInterstitialAdEvent, const AdEventArgs&> {};
class OnRewardedAdEvent : public AdChannel<OnRewardedAdEvent, const AdEventArgs&> {};

}  // namespace Ads
}  // namespace Monetization
