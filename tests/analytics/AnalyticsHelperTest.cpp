/*
 * Builds events from one fixed context and compares the name, the category and the ordered
 * attribute list of each with literal expectations. Context and Ad supply the inputs, while COMMON
 * and AD hold the texts those inputs should produce, so a change to one side needs the same change
 * on the other. A second suite varies the first-play time to pin down how days of playing are
 * counted.
 */
#include "analytics/AnalyticsHelper.h"

#include <gtest/gtest.h>

#include "support/CaseNames.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Brindle::Analytics::AnalyticsEvent;
using Brindle::Analytics::TextOf;
using Monetization::Ads::AdEventArgs;
using Plumvale::AnalyticsHelper;
using Plumvale::AppExitType;
using Plumvale::AppLaunchType;

// A fixed moment in seconds. The other times are offsets from it, so the results do not depend on
// the clock of the machine.
constexpr int64_t NOW = 1'800'000'000;

// The offsets are chosen for the derived attributes. First play lies 5 * 86400 + 10 seconds back,
// which gives day_of_playing=5 with the 10 seconds dropped, and the start lies 7 seconds back,
// which gives time_sec=7 for a fresh launch.
AnalyticsHelper::Context Context() {
  AnalyticsHelper::Context context;
  context.record.GameCount = 3;
  context.record.SessionCount = 2;
  context.record.FirstPlayedTimeStamp = NOW - 5 * 86400 - 10;
  context.record.StartTime = NOW - 7;
  context.userLevel = 11;
  context.coinBalance = 450;
  context.now = NOW;
  return context;
}

AdEventArgs Ad() {
  AdEventArgs args;
  args.State = AdEventArgs::STATE_FAIL;
  args.ErrorString = AdEventArgs::ERROR_AD_NOT_READY;
  // An empty source must be reported as "unknown", not as an empty text.
  args.Source = "";
  args.SuccessCount = 4;
  args.IsIDFA = true;
  args.FillTime = 1.5f;
  args.WaitTime = 0.25f;
  return args;
}

// Keys and texts of an event's attributes, in order.
std::vector<std::string> Entries(const AnalyticsEvent& event) {
  // Flattening each entry to key=text lets one vector comparison check keys, values, order and
  // number of entries. It hides the stored type: an integer 3 and the text "3" look alike here.
  std::vector<std::string> entries;
  for (const auto& [key, value] : event.EventData()) entries.push_back(key + "=" + TextOf(value));
  return entries;
}

// The attributes that the game events open with. Context leaves flight alone, so its 0 is the
// default; the other four come from the numbers set there.
const std::vector<std::string> COMMON = {"flight=0", "game_count=3", "session_count=2",
                                         "user_level=11", "coin_bal=450"};
// The common attributes come first and an event's own follow, so the order of `more` matters.
std::vector<std::string> Common(std::vector<std::string> more) {
  std::vector<std::string> all = COMMON;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}
// What Ad() turns into. The state, error, count and times are carried over, IsIDFA becomes "True"
// with a capital, and the network name and value=0 do not come from a field that Ad() sets.
const std::vector<std::string> AD = {
    "network=ironSource", "state=fail", "value=0",      "error_string=ad_not_ready",
    "source=unknown",     "count=4",    "is_idfa=True", "ad_fill_time=1.5",
    "ad_wait_time=0.25"};

// `build` is a callable, so the event is made inside the running test and not while the cases are
// being registered.
struct BuilderCase {
  const char* name;
  std::function<AnalyticsEvent()> build;
  std::string eventName;
  std::string category;
  std::vector<std::string> entries;
};

class AnalyticsHelperTest : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(AnalyticsHelperTest, BuildsItsNameCategoryAndAttributesInOrder) {
  const AnalyticsEvent event = GetParam().build();
  EXPECT_EQ(event.Name(), GetParam().eventName);
  EXPECT_EQ(event.Category(), GetParam().category);
  EXPECT_EQ(Entries(event), GetParam().entries);
}

// The three ad builders share their attributes and differ in the event name alone. The level
// number 50 goes into the name of its event and adds no attribute, so the list stays COMMON.
INSTANTIATE_TEST_SUITE_P(
    Builders, AnalyticsHelperTest,
    ::testing::Values(
        BuilderCase{"RewardedVideo",
                    [] { return AnalyticsHelper::CreateRVAdEvent(Context(), Ad()); },
                    "LTV_Ad_Video", "Monetization", Common(AD)},
        BuilderCase{"Interstitial",
                    [] { return AnalyticsHelper::CreateInterstitialAdEvent(Context(), Ad()); },
                    "LTV_Ad_Interstitial", "Monetization", Common(AD)},
        BuilderCase{"Banner", [] { return AnalyticsHelper::CreateBannerAdEvent(Context(), Ad()); },
                    "LTV_Ad_Banner", "Monetization", Common(AD)},
        BuilderCase{"GameStart", [] { return AnalyticsHelper::CreateGameStartEvent(Context()); },
                    "Game_Start", "Game", COMMON},
        BuilderCase{"GameComplete",
                    [] { return AnalyticsHelper::CreateGameCompleteEvent(Context(), true, 42); },
                    "Game_Complete", "Game",
                    Common({"did_win=yes", "day_of_playing=5", "time_sec=42"})},
        BuilderCase{"GameLost",
                    [] { return AnalyticsHelper::CreateGameCompleteEvent(Context(), false, 0); },
                    "Game_Complete", "Game",
                    Common({"did_win=no", "day_of_playing=5", "time_sec=0"})},
        BuilderCase{"LevelComplete",
                    [] { return AnalyticsHelper::CreateLevelCompleteEvent(Context(), 50); },
                    "Level_Complete_50", "Game", COMMON},
        BuilderCase{"FirstLaunch",
                    [] { return AnalyticsHelper::CreateFirstAppLaunchEvent(Context()); },
                    "First_Launch", "Heartbeat", COMMON},
        BuilderCase{
            "FreshLaunch",
            [] { return AnalyticsHelper::CreateAppLaunchEvent(Context(), AppLaunchType::Fresh); },
            "App_Launch", "Heartbeat", Common({"app_launch_type=App Launch", "time_sec=7"})},
        BuilderCase{"Return",
                    [] {
                      // A return from the background reports time_sec=0, although the context's
                      // start is 7 seconds back; the fresh launch above reports those 7 seconds.
                      return AnalyticsHelper::CreateAppLaunchEvent(Context(),
                                                                   AppLaunchType::Multitask);
                    },
                    "App_Launch", "Heartbeat", Common({"app_launch_type=Multitask", "time_sec=0"})},
        BuilderCase{
            "QuitInPlay",
            [] {
              // The last argument selects the screen text: 2 gives game_screen. Exit events reuse
              // the key app_launch_type for the kind of exit, here "quit".
              return AnalyticsHelper::CreateAppExitEvent(Context(), AppExitType::ForceQuit, 2);
            },
            "App_Exit", "Heartbeat", Common({"screen_state=game_screen", "app_launch_type=quit"})},
        BuilderCase{"BackgroundOnMenu",
                    [] {
                      // Screen 1 gives main_menu.
                      return AnalyticsHelper::CreateAppExitEvent(Context(), AppExitType::Multitask,
                                                                 1);
                    },
                    "App_Exit", "Heartbeat",
                    Common({"screen_state=main_menu", "app_launch_type=multitask"})},
        BuilderCase{"ExitElsewhere",
                    [] {
                      // A number that stands for neither of those screens, such as 7, gives
                      // "undefined" and the event is still built.
                      return AnalyticsHelper::CreateAppExitEvent(Context(), AppExitType::Multitask,
                                                                 7);
                    },
                    "App_Exit", "Heartbeat",
                    Common({"screen_state=undefined", "app_launch_type=multitask"})},
        BuilderCase{
            "TutorialStep",
            [] { return AnalyticsHelper::CreateTutorialStepEvent(Context(), "tap", "start"); },
            "Tutorial_Step", "Tutorial", Common({"tutorial_step=tap", "tutorial_status=start"})},
        BuilderCase{"TutorialEnd",
                    [] { return AnalyticsHelper::CreateTutorialEndEvent(Context()); },
                    "Tutorial_End", "Tutorial", COMMON},
        BuilderCase{"Custom",
                    [] {
                      // This builder takes no context, so the event carries just the attributes
                      // passed in, without the common ones.
                      return AnalyticsHelper::CreateCustomEvent(
                          "Mine", {{"a", 1}, {"b", std::string("x")}});
                    },
                    "Mine",
                    "Custom",
                    {"a=1", "b=x"}}),
    testing_support::CaseName());

struct DayCase {
  const char* name;
  int64_t sinceFirstPlay;  // seconds
  int64_t days;
};

class DayOfPlayingTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayOfPlayingTest, CountsWholeDaysSinceTheFirstPlay) {
  AnalyticsHelper::Context context = Context();
  // Replaces the five-day offset of Context with the case's own; a negative value puts the first
  // play in the future.
  context.record.FirstPlayedTimeStamp = NOW - GetParam().sinceFirstPlay;
  const AnalyticsEvent event = AnalyticsHelper::CreateGameCompleteEvent(context, true, 0);
  // std::get throws when the variant holds another type, so the day count has to be stored as
  // int64_t, which the text comparison above cannot tell.
  EXPECT_EQ(std::get<int64_t>(*event.EventData().Find("day_of_playing")), GetParam().days);
}

// The count changes at exactly 86400 seconds: 86399 still gives 0. A first play one day in the
// future gives 1 and not -1, so the size of the difference counts and not its sign.
INSTANTIATE_TEST_SUITE_P(Days, DayOfPlayingTest,
                         ::testing::Values(DayCase{"SameMoment", 0, 0},
                                           DayCase{"ASecondShortOfADay", 86399, 0},
                                           DayCase{"AFullDay", 86400, 1},
                                           DayCase{"AClockSetBackADay", -86400, 1}),
                         testing_support::CaseName());

}  // namespace
