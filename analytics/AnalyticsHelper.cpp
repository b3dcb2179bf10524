/*
 * Builds the events the game reports, each with its name, category and attributes. The builders
 * keep no state: most start from Plain, which fills in the common attributes, and then append
 * their own through the event's EventData(). The Append methods write into the map they are given
 * and return a reference for chaining. AnalyticsReport looks for several of these names and texts,
 * so changing one here changes what it counts.
 */
#include "analytics/AnalyticsHelper.h"

#include <fmt/format.h>

#include "services/TimeUtils.h"

namespace Plumvale {

using Brindle::Analytics::AttributeValue;
using AttributeMap = AnalyticsHelper::AttributeMap;
using AnalyticsEvent = AnalyticsHelper::AnalyticsEvent;

// user_level goes out 0-based, as the context holds it; AnalyticsReport::Count adds 1 when it
// files an event under a level.
AttributeMap& AnalyticsHelper::AppendCommonAttributes(AttributeMap& data, const Context& context) {
  return data.Set("flight", std::string("0"))
      .Set("game_count", context.record.GameCount)
      .Set("session_count", context.record.SessionCount)
      .Set("user_level", context.userLevel)
      .Set("coin_bal", context.coinBalance);
}

// The success count and both times go out as text, unlike game_count and session_count, which are
// set as integers. An empty source becomes "unknown".
AttributeMap& AnalyticsHelper::AppendAdAttributes(AttributeMap& data, const AdEventArgs& args) {
  AppendAdNetwork(data, args.Network);
  AppendAdState(data, args.State);
  AppendAdValue(data);
  data.Set("error_string", args.ErrorString);
  AppendAdSource(data, args.Source);
  AppendAdCount(data, args.SuccessCount);
  data.Set("is_idfa", std::string(args.IsIDFA ? "True" : "False"));
  data.Set("ad_fill_time", fmt::format("{}", args.FillTime));
  return data.Set("ad_wait_time", fmt::format("{}", args.WaitTime));
}

AttributeMap& AnalyticsHelper::AppendCustomAttribute(AttributeMap& data, const std::string& name,
                                                     const AttributeValue& value) {
  return data.Set(name, value);
}

AttributeMap& AnalyticsHelper::AppendTutorialStepName(AttributeMap& data,
                                                      const std::string& stepName) {
  return data.Set("tutorial_step", stepName);
}

AttributeMap& AnalyticsHelper::AppendTutorialStepStatus(AttributeMap& data,
                                                        const std::string& status) {
  return data.Set("tutorial_status", status);
}

AttributeMap& AnalyticsHelper::AppendWinStatus(AttributeMap& data, bool didWin) {
  // AnalyticsReport counts a win on exactly "yes", so the two must change together.
  return data.Set("did_win", std::string(didWin ? "yes" : "no"));
}

AttributeMap& AnalyticsHelper::AppendSessionTime(AttributeMap& data, int32_t sessionTime) {
  return data.Set("time_sec", sessionTime);
}

// Reads no clock: both ends come from the caller, in unix seconds, so the record must already hold
// the first play's time.
AttributeMap& AnalyticsHelper::AppendDayOfPlaying(AttributeMap& data, const AnalyticsData& record,
                                                  int64_t now) {
  return data.Set("day_of_playing",
                  TimeUtils::DaysBetweenTimeStamps(record.FirstPlayedTimeStamp, now));
}

AttributeMap& AnalyticsHelper::AppendAppActionType(AttributeMap& data, const std::string& type) {
  return data.Set("app_launch_type", type);
}

// Uses the same time_sec key as AppendSessionTime. No builder here calls both, so the event's name
// tells which time is meant.
AttributeMap& AnalyticsHelper::AppendLoadTime(AttributeMap& data, int64_t seconds) {
  return data.Set("time_sec", seconds);
}

AttributeMap& AnalyticsHelper::AppendAdNetwork(AttributeMap& data, const std::string& network) {
  return data.Set("network", network);
}

AttributeMap& AnalyticsHelper::AppendAdState(AttributeMap& data, const std::string& state) {
  return data.Set("state", state);
}

AttributeMap& AnalyticsHelper::AppendAdValue(AttributeMap& data) {
  return data.Set("value", std::string("0"));
}

AttributeMap& AnalyticsHelper::AppendAdSource(AttributeMap& data, const std::string& source) {
  return data.Set("source", source.empty() ? std::string("unknown") : source);
}

AttributeMap& AnalyticsHelper::AppendAdCount(AttributeMap& data, int32_t count) {
  return data.Set("count", std::to_string(count));
}

// The attributes are complete before the map is moved into the event; later additions have to go
// through EventData().
AnalyticsEvent AnalyticsHelper::Plain(const char* name, const char* category,
                                      const Context& context) {
  AttributeMap data;
  AppendCommonAttributes(data, context);
  return AnalyticsEvent(name, category, std::move(data));
}

// The ad attributes are added to the event's own map, after the common ones that Plain put there.
AnalyticsEvent AnalyticsHelper::AdEvent(const char* name, const Context& context,
                                        const AdEventArgs& args) {
  AnalyticsEvent event = Plain(name, AnalyticsCategory::Monetization, context);
  AppendAdAttributes(event.EventData(), args);
  return event;
}

AnalyticsEvent AnalyticsHelper::CreateRVAdEvent(const Context& context, const AdEventArgs& args) {
  return AdEvent(RewardedVideoAdEventName, context, args);
}

AnalyticsEvent AnalyticsHelper::CreateInterstitialAdEvent(const Context& context,
                                                          const AdEventArgs& args) {
  return AdEvent(InterstitialAdEventName, context, args);
}

AnalyticsEvent AnalyticsHelper::CreateBannerAdEvent(const Context& context,
                                                    const AdEventArgs& args) {
  return AdEvent(BannerAdEventName, context, args);
}

// The level started is known only from the context's user_level, so the context has to be taken
// while that level is current.
AnalyticsEvent AnalyticsHelper::CreateGameStartEvent(const Context& context) {
  return Plain(GameStartEventName, AnalyticsCategory::Game, context);
}

// The context must still hold the level that was played. If the current level has already moved
// on, the result is filed under the next one, away from its start.
AnalyticsEvent AnalyticsHelper::CreateGameCompleteEvent(const Context& context, bool didWin,
                                                        int32_t session_time) {
  AnalyticsEvent event = Plain(GameCompleteEventName, AnalyticsCategory::Game, context);
  AppendWinStatus(event.EventData(), didWin);
  AppendDayOfPlaying(event.EventData(), context.record, context.now);
  AppendSessionTime(event.EventData(), session_time);
  return event;
}

AnalyticsEvent AnalyticsHelper::CreateLevelCompleteEvent(const Context& context,
                                                         int32_t levelCompletes) {
  AttributeMap data;
  AppendCommonAttributes(data, context);
  // The count is part of the name, so each count is an event of its own: 12 gives
  // Level_Complete_12.
  return AnalyticsEvent(LevelCompleteEventName + std::to_string(levelCompletes),
                        AnalyticsCategory::Game, std::move(data));
}

AnalyticsEvent AnalyticsHelper::CreateFirstAppLaunchEvent(const Context& context) {
  return Plain(FirstLaunchEventName, AnalyticsCategory::Heartbeat, context);
}

AnalyticsEvent AnalyticsHelper::CreateAppLaunchEvent(const Context& context, AppLaunchType type) {
  AnalyticsEvent event = Plain(AppLaunchEventName, AnalyticsCategory::Heartbeat, context);
  const bool fresh = type == AppLaunchType::Fresh;
  // AnalyticsReport counts a session on exactly "App Launch" and takes any other text as a return
  // from the background.
  AppendAppActionType(event.EventData(), fresh ? "App Launch" : "Multitask");
  // A record loaded at 1000 and a launch reported at 1003 give 3. StartTime must be set by then,
  // since its default of 0 would report the whole of now.
  AppendLoadTime(event.EventData(), fresh ? context.now - context.record.StartTime : 0);
  return event;
}

AnalyticsEvent AnalyticsHelper::CreateAppExitEvent(const Context& context, AppExitType type,
                                                   int32_t screenState) {
  AnalyticsEvent event = Plain(AppExitEventName, AnalyticsCategory::Heartbeat, context);
  event.EventData().Set("screen_state", std::string(ScreenStateText(screenState)));
  // An exit's kind goes under app_launch_type, the key that launches use too, so a reader has to
  // look at the event's name first. Every type but ForceQuit is reported as "multitask".
  AppendAppActionType(event.EventData(), type == AppExitType::ForceQuit ? "quit" : "multitask");
  return event;
}

AnalyticsEvent AnalyticsHelper::CreateTutorialStepEvent(const Context& context,
                                                        const std::string& stepName,
                                                        const std::string& stepStatus) {
  AnalyticsEvent event = Plain(TUTORIAL_EVENTNAME_STEP, AnalyticsCategory::Tutorial, context);
  AppendTutorialStepName(event.EventData(), stepName);
  AppendTutorialStepStatus(event.EventData(), stepStatus);
  return event;
}

AnalyticsEvent AnalyticsHelper::CreateTutorialEndEvent(const Context& context) {
  return Plain(TUTORIAL_EVENTNAME_END, AnalyticsCategory::Tutorial, context);
}

// AnalyticsReport::Count tells events apart by name alone, so a custom event should not reuse one
// of the built-in names.
AnalyticsEvent AnalyticsHelper::CreateCustomEvent(const std::string& eventName,
                                                  const AttributeMap& parameters) {
  return AnalyticsEvent(eventName, AnalyticsCategory::Custom, parameters);
}

}  // namespace Plumvale
