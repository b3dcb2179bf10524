#pragma once

#include <cstdint>
#include <string>

#include "ads/AdEvents.h"
#include "analytics/AnalyticsData.h"
#include "analytics/AnalyticsTypes.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Plumvale {

// The game's analytics vocabulary: the events it reports, with their names, categories and
// attributes. Every builder but the custom one starts with the common attributes, read from
// the context it is given.
class AnalyticsHelper {
 public:
  using AnalyticsEvent = Brindle::Analytics::AnalyticsEvent;
  using AttributeMap = Brindle::Analytics::AttributeMap;
  using AdEventArgs = Monetization::Ads::AdEventArgs;

  // What the common attributes and the time-dependent ones are read from.
  struct Context {
    AnalyticsData record;     // the session log's
    int32_t userLevel = 0;    // the catalogue's current level (0-based)
    int32_t coinBalance = 0;  // the wallet's
    int64_t now = 0;          // unix seconds
  };

  static constexpr const char* RewardedVideoAdEventName = "LTV_Ad_Video";
  static constexpr const char* InterstitialAdEventName = "LTV_Ad_Interstitial";
  static constexpr const char* BannerAdEventName = "LTV_Ad_Banner";
  static constexpr const char* GameStartEventName = "Game_Start";
  static constexpr const char* GameCompleteEventName = "Game_Complete";
  static constexpr const char* LevelCompleteEventName = "Level_Complete_";  // + the count
  static constexpr const char* FirstLaunchEventName = "First_Launch";
  static constexpr const char* AppLaunchEventName = "App_Launch";
  static constexpr const char* AppExitEventName = "App_Exit";
  static constexpr const char* TUTORIAL_EVENTNAME_STEP = "Tutorial_Step";
  static constexpr const char* TUTORIAL_EVENTNAME_END = "Tutorial_End";

  static AnalyticsEvent CreateRVAdEvent(const Context& context, const AdEventArgs& args);
  static AnalyticsEvent CreateInterstitialAdEvent(const Context& context, const AdEventArgs& args);
  static AnalyticsEvent CreateBannerAdEvent(const Context& context, const AdEventArgs& args);
  static AnalyticsEvent CreateGameStartEvent(const Context& context);
  // `session_time`: seconds the level was played.
  static AnalyticsEvent CreateGameCompleteEvent(const Context& context, bool didWin,
                                                int32_t session_time);
  static AnalyticsEvent CreateLevelCompleteEvent(const Context& context, int32_t levelCompletes);
  static AnalyticsEvent CreateFirstAppLaunchEvent(const Context& context);
  // A fresh launch reports the seconds since the record was loaded; a return, 0.
  static AnalyticsEvent CreateAppLaunchEvent(const Context& context, AppLaunchType type);
  static AnalyticsEvent CreateAppExitEvent(const Context& context, AppExitType type,
                                           int32_t screenState);
  static AnalyticsEvent CreateTutorialStepEvent(const Context& context, const std::string& stepName,
                                                const std::string& stepStatus);
  static AnalyticsEvent CreateTutorialEndEvent(const Context& context);
  // `parameters` only, without the common attributes.
  static AnalyticsEvent CreateCustomEvent(const std::string& eventName,
                                          const AttributeMap& parameters);

  static AttributeMap& AppendCommonAttributes(AttributeMap& data, const Context& context);
  static AttributeMap& AppendAdAttributes(AttributeMap& data, const AdEventArgs& args);
  static AttributeMap& AppendCustomAttribute(AttributeMap& data, const std::string& name,
                                             const Brindle::Analytics::AttributeValue& value);
  static AttributeMap& AppendTutorialStepName(AttributeMap& data, const std::string& stepName);
  static AttributeMap& AppendTutorialStepStatus(AttributeMap& data, const std::string& status);
  static AttributeMap& AppendWinStatus(AttributeMap& data, bool didWin);
  static AttributeMap& AppendSessionTime(AttributeMap& data, int32_t sessionTime);
  // Whole days between the first play and `now`.
  static AttributeMap& AppendDayOfPlaying(AttributeMap& data, const AnalyticsData& record,
                                          int64_t now);
  static AttributeMap& AppendAppActionType(AttributeMap& data, const std::string& type);
  static AttributeMap& AppendLoadTime(AttributeMap& data, int64_t seconds);
  static AttributeMap& AppendAdNetwork(AttributeMap& data, const std::string& network);
  static AttributeMap& AppendAdState(AttributeMap& data, const std::string& state);
  static AttributeMap& AppendAdValue(AttributeMap& data);
  static AttributeMap& AppendAdSource(AttributeMap& data, const std::string& source);
  static AttributeMap& AppendAdCount(AttributeMap& data, int32_t count);
  static AttributeMap& AppendInterstitialState(AttributeMap& data) { return data; }
  static AttributeMap& AppendRewardedVideo(AttributeMap& data) { return data; }

 private:
  static AnalyticsEvent AdEvent(const char* name, const Context& context, const AdEventArgs& args);
  static AnalyticsEvent Plain(const char* name, const char* category, const Context& context);
};

}  // namespace Plumvale
