// The ads manager's pacing and the adapter's flows over the house-ad source: which won and lost
// levels try an interstitial, what each attempt raises on the channels, and that every caller's
// callback runs exactly once when its flow is over.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/IronSourceAdapter.h"
#include "host/Time.h"
#include "host/WallClock.h"
#include "support/CaseNames.h"

namespace {

using namespace ads_test;
using Events = std::vector<std::string>;

// Entries the channel recorder is expected to hold: the channel, the event and, for a failure, its
// reason.
const std::string ATTEMPT = "interstitial:attempt";
const std::string SUCCESS = "interstitial:success";
const std::string NOT_READY = "interstitial:fail:ad_not_ready";

struct WinPacingCase {
  std::string name;
  int32_t winParam;
  std::vector<int> trying;  // the won levels of 1..12 that try an interstitial
};

void PrintTo(const WinPacingCase& c, std::ostream* os) {
  *os << c.name;
}

class WinPacingTest : public AdsTest, public ::testing::WithParamInterface<WinPacingCase> {};

// Each win is raised on the event rather than passed to the manager directly, so the subscription
// is tested along with the pacing. A win counts as trying when the recorder has grown, and the
// first new entry must then be the attempt.
TEST_P(WinPacingTest, TheWonLevelsThatTryAnInterstitial) {
  AdsManager& ads = Build(AdsManagerProperties{.WinParam = GetParam().winParam});
  const ChannelRecorder channels;
  std::vector<int> trying;
  for (int won = 1; won <= 12; ++won) {
    const size_t before = channels.events.size();
    OnLevelWonAdEvent::Instance().Raise(AdCallback());
    if (channels.events.size() > before) {
      trying.push_back(won);
      EXPECT_EQ(channels.events[before], ATTEMPT) << "won level " << won;
    }
    if (close) CloseAd();  // the player closes a shown ad before the next level
  }
  EXPECT_EQ(trying, GetParam().trying);
  // Every win advances the count, including those that tried nothing.
  EXPECT_EQ(ads.PropertyHandler->WinCount, 12);
}

// A positive parameter n selects win w when w - 1 is a multiple of n: for 3 that gives 1, 4, 7 and
// 10. Zero and -1 are the special cases, the first win alone and every win.
INSTANTIATE_TEST_SUITE_P(Params, WinPacingTest,
                         ::testing::Values(WinPacingCase{"EveryFifthFromTheFirst", 5, {1, 6, 11}},
                                           WinPacingCase{"EveryThird", 3, {1, 4, 7, 10}},
                                           WinPacingCase{"ZeroOnlyTheFirst", 0, {1}},
                                           WinPacingCase{"MinusOneEveryOne",
                                                         -1,
                                                         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}),
                         testing_support::CaseName());

// The assertion that nothing is loading matters: without it, the load seen at the end could be an
// old one instead of the one started by the failed attempt. No frame passes between the request
// and the checks, so the callback has to run within the call.
TEST_F(AdsTest, AWonLevelWithNoInterstitialReadyFailsAtOnceAndStartsALoad) {
  failureRate = 1.0f;  // the source's own first load fails: nothing is ready, nothing loading
  AdsManager& ads = Build();
  WaitSeconds(fillDelay);
  ASSERT_FALSE(source->IsLoading(HouseAdFormat::Interstitial));
  const ChannelRecorder channels;
  int ran = 0;
  ads.HandleLevelWonAd([&] { ++ran; });
  EXPECT_EQ(channels.events, (Events{ATTEMPT, NOT_READY}));
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(source->IsLoading(HouseAdFormat::Interstitial));
  EXPECT_EQ(handler->WinCount, 1);
}

// Success is on the channel as soon as the ad is shown, while the callback waits. The 30 frames
// show that time alone does not end the flow. The last check, after the next ad has filled, shows
// that a finished load does not run the old callback again.
TEST_F(AdsTest, AReadyInterstitialEndsItsFlowOnTheCloseAndTheNextOneLoads) {
  AdsManager& ads = Build();
  WaitSeconds(fillDelay);
  ASSERT_TRUE(ads.IsInterstitialReady());
  const ChannelRecorder channels;
  int ran = 0;
  ads.TryShowingInterstitial([&] { ++ran; });
  EXPECT_EQ(channels.events, (Events{ATTEMPT, SUCCESS}));
  EXPECT_EQ(shown, std::vector<HouseAdFormat>{HouseAdFormat::Interstitial});
  Frames(30);
  EXPECT_EQ(ran, 0) << "the callback waits for the close";
  CloseAd();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(source->IsLoading(HouseAdFormat::Interstitial));
  WaitSeconds(fillDelay);
  EXPECT_TRUE(ads.IsInterstitialReady());
  EXPECT_EQ(ran, 1);
}

TEST_F(AdsTest, ASecondRequestBeforeTheCloseReplacesTheFirstCallback) {
  AdsManager& ads = Build();
  WaitSeconds(fillDelay);
  std::vector<int> ran;
  ads.TryShowingInterstitial([&] { ran.push_back(1); });
  ads.TryShowingInterstitial([&] { ran.push_back(2); });  // the ad is up: none ready now
  // Not ready: the second flow ends at once; the first one's callback is gone with it.
  EXPECT_EQ(ran, std::vector<int>{2});
  // This close belongs to the ad of the first request. It must neither bring back callback 1 nor
  // run callback 2 a second time.
  CloseAd();
  EXPECT_EQ(ran, std::vector<int>{2});
}

struct ShowFailedCase {
  std::string name;
  bool rewarded;
};

void PrintTo(const ShowFailedCase& c, std::ostream* os) {
  *os << c.name;
}

class ShowFailedTest : public AdsTest, public ::testing::WithParamInterface<ShowFailedCase> {};

// The network reports an ad ready, and then the show fails: no close will come, so the flow
// ends on the failure, with the failure on the channel and the callback run once.
TEST_P(ShowFailedTest, AShowThatFailsAfterTheReadinessCheckEndsTheFlow) {
  AdsManager& ads = Build();
  WaitSeconds(fillDelay);
  // Switched off only after the fill, so the readiness check passes and the show itself is what
  // fails.
  presenterTakesShows = false;
  const ChannelRecorder channels;
  int ran = 0;
  const std::string channel = GetParam().rewarded ? "rewarded" : "interstitial";
  if (GetParam().rewarded) {
    ads.TryShowingRV([&] { ++ran; });
  } else {
    ads.TryShowingInterstitial([&] { ++ran; });
  }
  // Success comes before the failure here: it follows the readiness check, not the outcome of the
  // show. A listener can thus receive both for one request.
  EXPECT_EQ(channels.events, (Events{channel + ":attempt", channel + ":success",
                                     channel + ":fail:" + HouseAdSource::SHOW_FAILED_NO_PAGE}));
  EXPECT_EQ(ran, 1);
  // The ad that could not be shown is still there for the next request, which shows it.
  presenterTakesShows = true;
  Frames(5);
  if (GetParam().rewarded) {
    ads.TryShowingRV(nullptr);
  } else {
    ads.TryShowingInterstitial(nullptr);
  }
  // The failed show left no entry, so the single one belongs to the second request. Asserting it
  // first makes sure there is an ad for CloseAd to close.
  ASSERT_EQ(shown.size(), 1u);
  CloseAd();
  // The second request carried no callback, so a count of 2 would mean that the first one had been
  // kept and run again.
  EXPECT_EQ(ran, 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, ShowFailedTest,
                         ::testing::Values(ShowFailedCase{"Interstitial", false},
                                           ShowFailedCase{"RewardedVideo", true}),
                         testing_support::CaseName());

// A null callback is tried on both paths, once with no ad ready and once with a full show and
// close. The loop then checks that the records of both requests carry the same source and network
// values.
TEST_F(AdsTest, ARewardedVideoWithNoCallbackRaisesItsEventsAndRunsNothing) {
  AdsManager& ads = Build();
  const ChannelRecorder channels;
  ads.TryShowingRV(nullptr);  // before the first fill
  EXPECT_EQ(channels.events, (Events{"rewarded:attempt", "rewarded:fail:ad_not_ready"}));
  WaitSeconds(fillDelay);
  ads.TryShowingRV(nullptr);
  ASSERT_EQ(shown, std::vector<HouseAdFormat>{HouseAdFormat::RewardedVideo});
  CloseAd();
  EXPECT_EQ(channels.events.back(), "rewarded:success");
  for (const AdEventArgs& a : channels.records) {
    EXPECT_EQ(a.Source, AdEventArgs::SOURCE_GAMESCREEN);
    EXPECT_EQ(a.Network, AdEventArgs::DEFAULT_NETWORK_VALUE);
  }
}

// Callers wait for their callback before going on, so both must run even though no ad is tried and
// no event raised. The manager is called through the reference from Build because Instance gives
// null and nothing listens to the level events.
TEST_F(AdsTest, WithAdsDisabledEveryRequestEndsAtOnce) {
  enabled = false;
  AdsManager& ads = Build();
  const ChannelRecorder channels;
  int ran = 0;
  ads.TryShowingRV([&] { ++ran; });
  ads.TryShowingInterstitial([&] { ++ran; });
  EXPECT_EQ(ran, 2);
  EXPECT_FALSE(ads.IsInterstitialReady());
  EXPECT_EQ(AdsManager::Instance(), nullptr);
  EXPECT_EQ(OnLevelWonAdEvent::Instance().Count(), 0u);
  EXPECT_TRUE(channels.events.empty());
}

// The pause goes in at the engine and is read at the ad source, so the whole path between them is
// covered, in both directions.
TEST_F(AdsTest, TheApplicationsPauseReachesTheNetwork) {
  Build();
  engine->SetApplicationPaused(true);
  EXPECT_TRUE(source->IsPaused());
  engine->SetApplicationPaused(false);
  EXPECT_FALSE(source->IsPaused());
}

TEST_F(AdsTest, TheManagerStopsListeningWhenDestroyed) {
  Build();
  // The counts of 1 give the later zero its meaning: a manager that never subscribed would pass
  // that check too.
  EXPECT_EQ(OnLevelWonAdEvent::Instance().Count(), 1u);
  EXPECT_EQ(OnDelayedLevelLoaseAdEvent::Instance().Count(), 1u);
  host::Destroy(manager->GetObject());
  // The counts are read a frame after Destroy, so the test does not demand that listeners go
  // within the call itself.
  Frames(1);
  EXPECT_EQ(OnLevelWonAdEvent::Instance().Count(), 0u);
  EXPECT_EQ(OnLevelLoseAdEvent::Instance().Count(), 0u);
  EXPECT_EQ(AdsManager::Instance(), nullptr);
}

// Lose ads are spaced by wall-clock time, which these tests set by hand. Frames and WaitSeconds
// move the game on without moving this clock.
class LoseAdTest : public AdsTest {
 protected:
  void TearDown() override {
    // Releases the fixed time; otherwise it would stay in force for whatever test runs next in the
    // process.
    host::WallClock::SetFixedNow(std::nullopt);
    AdsTest::TearDown();
  }
  // Counts from START, not from the previous setting: SetClock(100) followed by SetClock(150)
  // moves on by 50 seconds.
  void SetClock(int seconds) {
    host::WallClock::SetFixedNow(START + std::chrono::seconds(seconds));
  }
  // Attempts raised by one lost level.
  size_t LoseAttempts(const ChannelRecorder& channels, const std::function<void()>& lose) {
    // Only entries added by this loss are looked at, and only attempts are counted, since
    // successes and failures land in the same list.
    const size_t before = channels.events.size();
    lose();
    size_t attempts = 0;
    for (size_t i = before; i < channels.events.size(); ++i)
      attempts += channels.events[i] == ATTEMPT;
    // Closing a shown ad ends its flow at the time now set, which is where the spacing to the next
    // lose ad starts.
    if (close) CloseAd();
    return attempts;
  }
  static inline const host::WallClock::TimePoint START =
      host::WallClock::TimePoint(std::chrono::seconds(1'800'000'000));
};

// With a spacing of 150 s and the first flow over at 0, the loss at 100 is held back and the one
// at 150 goes through, so the limit itself is enough. The held-back loss does not restart the
// wait.
TEST_F(LoseAdTest, ALoseAdThatEnded100sBeforeTheNextLossHoldsItBack) {
  SetClock(0);
  AdsManager& ads = Build(AdsManagerProperties{.LoaseParam = 1, .LoseTimeParam = 150.0});
  const ChannelRecorder channels;
  const auto lose = [&] { ads.HandleLevelLoseAd(AdCallback()); };
  EXPECT_EQ(LoseAttempts(channels, lose), 1u) << "the first loss of a run";
  SetClock(100);
  EXPECT_EQ(LoseAttempts(channels, lose), 0u) << "100 s after the last lose ad";
  EXPECT_EQ(handler->LoseCount, 2) << "the count advances all the same";
  SetClock(150);
  EXPECT_EQ(LoseAttempts(channels, lose), 1u) << "150 s after it";
}

// The ad opens at 0 and closes at 120. At 200 only 80 s have passed since the close, though a
// spacing measured from the start would already allow an ad; at 270 exactly 150 s have passed.
TEST_F(LoseAdTest, TheSpacingRunsFromTheEndOfTheFlowNotItsStart) {
  SetClock(0);
  AdsManager& ads = Build(AdsManagerProperties{.LoaseParam = 1, .LoseTimeParam = 150.0});
  WaitSeconds(fillDelay);
  const ChannelRecorder channels;
  int ran = 0;
  ads.HandleLevelLoseAd([&] { ++ran; });
  ASSERT_EQ(shown.size(), 1u);
  SetClock(120);  // the player watches for two minutes
  CloseAd();
  EXPECT_EQ(ran, 1);
  SetClock(200);  // 200 s after the start, 80 s after the close
  EXPECT_FALSE(handler->CanShowLoseAds());
  SetClock(270);
  EXPECT_TRUE(handler->CanShowLoseAds());
}

// The second request comes 20 frames into the first one's delay and is dropped together with its
// callback. This is the reverse of two direct interstitial requests, where the later callback
// replaces the earlier one.
TEST_F(LoseAdTest, TwoDelayedLoseRequestsWithinTheDelayMakeOneDecision) {
  SetClock(0);
  AdsManager& ads = Build(AdsManagerProperties{.LoaseParam = 1});
  const ChannelRecorder channels;
  std::vector<int> ran;
  OnDelayedLevelLoaseAdEvent::Instance().Raise(1.0f, [&] { ran.push_back(1); });
  Frames(20);
  OnDelayedLevelLoaseAdEvent::Instance().Raise(1.0f, [&] { ran.push_back(2); });
  EXPECT_TRUE(ads.IsDelayedLoseAdPending());
  EXPECT_EQ(handler->LoseCount, 0);
  Frames(70);  // game time: the delay of the first request is over
  EXPECT_FALSE(ads.IsDelayedLoseAdPending());
  EXPECT_EQ(handler->LoseCount, 1);
  if (close) CloseAd();
  EXPECT_EQ(ran, std::vector<int>{1});
  // Long enough for a delay started by the second request to run out as well, so a late second
  // decision would show in the count.
  Frames(120);
  EXPECT_EQ(handler->LoseCount, 1);
}

// With the time scale at 0, 120 frames leave the half-second delay untouched; back at 1, 40 frames
// are enough to end it. The loss is counted once the delay is over.
TEST_F(LoseAdTest, TheDelayIsGameTime) {
  AdsManager& ads = Build(AdsManagerProperties{.LoaseParam = 1});
  host::Time::SetTimeScale(0.0f);
  ads.DelayedLevelLoseAdEvent(0.5f, AdCallback());
  Frames(120);
  EXPECT_TRUE(ads.IsDelayedLoseAdPending()) << "the game stands still";
  host::Time::SetTimeScale(1.0f);
  Frames(40);
  EXPECT_FALSE(ads.IsDelayedLoseAdPending());
  EXPECT_EQ(handler->LoseCount, 1);
}

}  // namespace
