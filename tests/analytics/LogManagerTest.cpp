/*
 * Runs the session log through start-ups, pauses, quits and restarts, and checks both the record
 * it stores and the events it sends. SetUp fixes the wall clock, starts the engine and builds the
 * analytics manager, the log and the singleton through which the tests reach it. NextRun does the
 * same again over the same data directory, which separates counts that outlast a run from those
 * that start again. Events are read back from the tagging network's recorded lines, which pile up
 * over the runs of one test.
 */
#include "analytics/LogManager.h"

#include <gtest/gtest.h>

#include "support/CaseNames.h"

#include <memory>
#include <string>
#include <vector>

#include "AnalyticsFixture.h"
#include "analytics/AnalyticsManager.h"
#include "host/SceneObject.h"
#include "host/WallClock.h"
#include "host/World.h"
#include "services/SingletonInstance.h"
#include "services/analytics/LocalyticsAnalyticsNetwork.h"
#include "services/analytics/TenjinAnalyticsNetwork.h"

namespace {

using Monetization::Ads::AdEventArgs;
using Monetization::Ads::OnBannerAdEvent;
using Monetization::Ads::OnInterstitialAdEvent;
using Monetization::Ads::OnRewardedAdEvent;
using Plumvale::AppLaunchType;
using Plumvale::LogManager;

constexpr int64_t FIRST_RUN = 1'800'000'000;  // unix seconds

// The session log as the start-up scene makes it, over the event-tagging network (which sends
// at once) and the attribution network; runs are engines over the same data directory.
class LogManagerTest : public testing_support::AnalyticsTest {
 protected:
  // The clock is fixed before the engine starts, so the times stored by the first run are exactly
  // FIRST_RUN.
  void SetUp() override {
    host::WallClock::SetFixedNow(
        std::chrono::system_clock::time_point(std::chrono::seconds(FIRST_RUN)));
    AnalyticsTest::SetUp();
    Build();
  }
  // The engine goes first and the clock is released after it, so shutdown still sees the fixed
  // time. The setting is static and would otherwise leak into later tests.
  void TearDown() override {
    AnalyticsTest::TearDown();
    host::WallClock::SetFixedNow(std::nullopt);
  }

  // The order follows the pointers: the log needs the manager's address and the singleton needs
  // the log's. The fixed level 4 and balance 120 come back in events as user_level and coin_bal.
  void Build() {
    auto& analytics = host::CreateObject("AnalyticsManager");
    auto& manager = analytics.AddConfigured<Plumvale::AnalyticsManager>([](auto& m) {
      m.Networks.push_back(std::make_shared<Brindle::Analytics::LocalyticsAnalyticsNetwork>());
      m.Networks.push_back(std::make_shared<Brindle::Analytics::TenjinAnalyticsNetwork>());
    });
    auto& object = host::CreateObject("LogManager");
    auto& log = object.AddConfigured<LogManager>([&](LogManager& l) {
      l.AnalyticsManager = &manager;
      l.UserLevel = [] { return 4; };
      l.CoinBalance = [] { return 120; };
    });
    object.AddConfigured<BrindleGames::SingletonInstance>(
        [&](BrindleGames::SingletonInstance& s) { s._TargetInstance = &log; });
    Frames(1);  // its Start loads the record
  }
  // The engine quits and a new one starts over the same data directory, `later` seconds on.
  void NextRun(int64_t later = 3600) {
    // The old engine is gone before the clock moves, so whatever it writes while closing carries
    // the old run's time.
    services.reset();
    engine.reset();
    // The offset counts from FIRST_RUN, not from the run before: NextRun() followed by
    // NextRun(7200) puts the third run one hour after the second.
    host::WallClock::SetFixedNow(
        std::chrono::system_clock::time_point(std::chrono::seconds(FIRST_RUN + later)));
    // The base SetUp is called by name because this class's own would set the clock back to
    // FIRST_RUN.
    AnalyticsTest::SetUp();
    Build();
  }

  // Valid only while the log exists; after its object is destroyed Instance() is null, so that
  // test calls Instance() itself.
  static LogManager& Log() { return *LogManager::Instance(); }
  std::vector<std::string> Tagged() const { return Names("localytics", "tagEvent"); }
  size_t TaggedCount(const std::string& name) const {
    size_t n = 0;
    for (const std::string& tagged : Tagged()) n += tagged == name;
    return n;
  }
  // Later matches overwrite earlier ones, leaving the newest event's attributes. If the name was
  // never tagged, the result is an empty JSON value.
  host::Json LastTagged(const std::string& name) const {
    host::Json last;
    for (const host::Json& line : Calls("localytics", "tagEvent")) {
      if (line["name"] == name) last = line["attributes"];
    }
    return last;
  }
  // Reads the file anew at each call, so a test sees what was saved and not what the log holds in
  // memory. The file must already exist.
  host::Json Stored() const {
    return host::Json::parse(*host::Files::ReadText(dataDir.Path() / "38522e049f"));
  }
  static AdEventArgs Ad(const char* state) {
    AdEventArgs args;
    args.State = state;
    args.Source = AdEventArgs::SOURCE_GAMESCREEN;
    return args;
  }
};

TEST_F(LogManagerTest, TheFirstRunIsCountedOnceAndTheSecondReadsIt) {
  // The comparison is on text, so field names, their order and their number types are all fixed.
  // SessionCount is 0 in the first run and grows by one with each later run.
  EXPECT_EQ(Stored().dump(),
            R"({"IsFirstLaunchLogged":true,"LastPlayedTimeStamp":1800000000,)"
            R"("FirstPlayedTimeStamp":1800000000,"GameCount":0,"SessionCount":0,)"
            R"("WatchedRVAdsCount":0,"WatchInterstitialAdsCount":0,"BannerAdsCount":0,)"
            R"("StartTime":1800000000})");
  EXPECT_EQ(TaggedCount("First_Launch"), 1u);
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);  // no file is what a first run has
  NextRun();
  EXPECT_EQ(Log().AnalyticsData().SessionCount, 1);
  EXPECT_EQ(Log().AnalyticsData().FirstPlayedTimeStamp, FIRST_RUN);
  EXPECT_EQ(Log().AnalyticsData().LastPlayedTimeStamp, FIRST_RUN + 3600);
  // Lines of both runs are counted here, so a total still at 1 means the second run added none.
  EXPECT_EQ(TaggedCount("First_Launch"), 1u);
  NextRun(7200);
  EXPECT_EQ(Stored()["SessionCount"], 2);
}

TEST_F(LogManagerTest, AFreshLaunchIsLoggedOncePerRunWhicheverSceneAsks) {
  // Two seconds after the start, which is where the launch event's time_sec of 2 comes from.
  host::WallClock::SetFixedNow(
      std::chrono::system_clock::time_point(std::chrono::seconds(FIRST_RUN + 2)));
  Log().UpdateGameCount();
  Log().LogGameStart(Plumvale::GameMode::Normal);
  Log().LogAppLaunch(AppLaunchType::Fresh);
  Log().LogAppLaunch(AppLaunchType::Fresh);  // back on the menu
  // The second fresh launch adds nothing, and an earlier game start does not use up the run's one
  // launch event.
  EXPECT_EQ(Tagged(), (std::vector<std::string>{"First_Launch", "Game_Start", "App_Launch"}));
  const host::Json launch = LastTagged("App_Launch");
  EXPECT_EQ(launch["app_launch_type"], "App Launch");
  EXPECT_EQ(launch["time_sec"], "2");
  EXPECT_EQ(launch["game_count"], "1");
  EXPECT_EQ(launch["user_level"], "4");
  EXPECT_EQ(launch["coin_bal"], "120");
  NextRun();
  Log().LogAppLaunch(AppLaunchType::Fresh);
  EXPECT_EQ(TaggedCount("App_Launch"), 2u);
  EXPECT_EQ(LastTagged("App_Launch")["game_count"], "0");  // level starts of this run only
}

TEST_F(LogManagerTest, GoingToTheBackgroundAndBackAndQuittingAreReported) {
  Log().SetScreenState(Plumvale::ScreenState::GameScreen);
  engine->SetApplicationPaused(true);
  engine->SetApplicationPaused(false);
  // The spelling differs by event: an exit says "multitask", while a launch after a return says
  // "Multitask".
  EXPECT_EQ(LastTagged("App_Exit")["app_launch_type"], "multitask");
  EXPECT_EQ(LastTagged("App_Exit")["screen_state"], "game_screen");
  EXPECT_EQ(LastTagged("App_Launch")["app_launch_type"], "Multitask");
  EXPECT_EQ(LastTagged("App_Launch")["time_sec"], "0");
  EXPECT_EQ(Log().AnalyticsData().SessionCount, 0);  // a return is no new run
  engine->Quit();
  EXPECT_EQ(LastTagged("App_Exit")["app_launch_type"], "quit");
}

TEST_F(LogManagerTest, AWinReportsTheSecondsTheLevelWasPlayed) {
  Log().LogGameStart(Plumvale::GameMode::Normal);
  Seconds(3.0f);
  Log().LogGameComplete(Plumvale::GameMode::Normal, true);
  const host::Json complete = LastTagged("Game_Complete");
  EXPECT_EQ(complete["did_win"], "yes");
  // The time runs from LogGameStart to LogGameComplete, so the three seconds between them come
  // back as 3.
  EXPECT_EQ(complete["time_sec"], "3");
  EXPECT_EQ(complete["day_of_playing"], "0");
}

TEST_F(LogManagerTest, ASuccessfulAdIsCountedAndSavedBeforeItsEventAFailureCarriesTheCount) {
  OnRewardedAdEvent::Instance().Raise(Ad(AdEventArgs::STATE_SUCCESS));
  EXPECT_EQ(LastTagged("LTV_Ad_Video")["count"], "1");
  EXPECT_EQ(Stored()["WatchedRVAdsCount"], 1);
  OnRewardedAdEvent::Instance().Raise(Ad(AdEventArgs::STATE_FAIL));
  // A failure leaves the count alone and carries the one reached so far, here the 1 from the
  // success before it.
  EXPECT_EQ(LastTagged("LTV_Ad_Video")["count"], "1");
  EXPECT_EQ(LastTagged("LTV_Ad_Video")["state"], "fail");
  OnInterstitialAdEvent::Instance().Raise(Ad(AdEventArgs::STATE_ATTEMPT));
  OnInterstitialAdEvent::Instance().Raise(Ad(AdEventArgs::STATE_SUCCESS));
  OnBannerAdEvent::Instance().Raise(Ad(AdEventArgs::STATE_SUCCESS));
  // The attempt raised before the success was not counted, or this would be 2.
  EXPECT_EQ(LastTagged("LTV_Ad_Interstitial")["count"], "1");
  EXPECT_EQ(LastTagged("LTV_Ad_Banner")["count"], "1");
  NextRun();
  // Rewarded and interstitial counts last across runs; banners count from 0 in each.
  OnRewardedAdEvent::Instance().Raise(Ad(AdEventArgs::STATE_SUCCESS));
  OnBannerAdEvent::Instance().Raise(Ad(AdEventArgs::STATE_SUCCESS));
  // One success from the first run plus one from this run makes 2, which shows that the stored
  // count was loaded before the event went out.
  EXPECT_EQ(LastTagged("LTV_Ad_Video")["count"], "2");
  EXPECT_EQ(LastTagged("LTV_Ad_Banner")["count"], "1");
  EXPECT_EQ(Log().AnalyticsData().WatchInterstitialAdsCount, 1);
}

TEST_F(LogManagerTest, TheAdChannelsAreLeftWhenTheSessionLogGoes) {
  // Other listeners may be on this channel, so the test compares with a starting count instead of
  // expecting zero.
  const size_t listeners = OnRewardedAdEvent::Instance().Count();
  host::Destroy(*engine->GetWorld().Find("LogManager"));
  Frames(1);
  EXPECT_EQ(OnRewardedAdEvent::Instance().Count(), listeners - 1);
  EXPECT_EQ(LogManager::Instance(), nullptr);
}

// One level count and whether its event should also reach the attribution network; the name labels
// the case in the test output.
struct LevelCompleteCase {
  const char* name;
  int32_t count;
  bool attributed;
};

class LogManagerLevelCompleteTest : public LogManagerTest,
                                    public ::testing::WithParamInterface<LevelCompleteCase> {};

TEST_P(LogManagerLevelCompleteTest, OnlyMilestonesReachTheAttributionNetwork) {
  Log().LogLevelComplete(GetParam().count);
  const std::string name = "Level_Complete_" + std::to_string(GetParam().count);
  EXPECT_EQ(TaggedCount(name), 1u);
  const std::vector<std::string> sent = Names("tenjin", "sendEvent");
  // An exact count also proves that the First_Launch event tagged at start-up did not go to the
  // attribution network.
  EXPECT_EQ(sent.size(), GetParam().attributed ? 1u : 0u);
  // A failed EXPECT_EQ does not end the test, so the first element is read only if there is one.
  if (!sent.empty()) {
    EXPECT_EQ(sent[0], name);
  }
}

// The counts 10, 50 and 100 are milestones; 49 and 101 sit right beside two of them, so a range
// check in place of exact values would fail.
INSTANTIATE_TEST_SUITE_P(Counts, LogManagerLevelCompleteTest,
                         ::testing::Values(LevelCompleteCase{"Ten", 10, true},
                                           LevelCompleteCase{"FortyNine", 49, false},
                                           LevelCompleteCase{"Fifty", 50, true},
                                           LevelCompleteCase{"Hundred", 100, true},
                                           LevelCompleteCase{"HundredAndOne", 101, false}),
                         testing_support::CaseName());

TEST_F(LogManagerTest, AnUnreadableRecordStartsAFirstRunAgain) {
  // The engine is down while the file is replaced, so the broken text is first met by the next
  // start.
  services.reset();
  engine.reset();
  ASSERT_TRUE(host::Files::WriteAtomic(dataDir.Path() / "38522e049f", "[1, 2"));
  AnalyticsTest::SetUp();
  Build();
  EXPECT_EQ(Log().AnalyticsData().SessionCount, 0);
  // One event comes from the run made in SetUp and one from this run, which found no usable record
  // and began again as a first run.
  EXPECT_EQ(TaggedCount("First_Launch"), 2u);
  EXPECT_NE(logs.Find(host::LogLevel::Error, "Loading File Failed: "), nullptr);
}

}  // namespace
