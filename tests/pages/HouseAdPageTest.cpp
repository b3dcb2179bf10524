// The house ads as a player meets them in the real scenes: the interstitial after the first won
// level of a run, over the win page, with its countdown and its close; the game held still
// under it; the video the game-over page asks for; the banner strip once it has filled.
#include "screens/pages/HouseAdPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageTestSupport.h"
#include "ads/AdEvents.h"
#include "ads/AdsManager.h"
#include "ads/AdsManagerPropertyHandler.h"
#include "core/SlotsManager.h"
#include "host/Time.h"
#include "host/UIText.h"

namespace {

using namespace Monetization::Ads;

// Runs whole levels in the play scene with ads on and records each ad event as a "prefix:state"
// string, so a test can compare the exact sequence. Banner events go to a list of their own,
// because starting a level already produces one and it would upset the exact comparisons of
// interstitial and rewarded events.
class HouseAdPageTest : public page_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    withAds = true;
    interstitials_ = OnInterstitialAdEvent::Instance().Add(
        [this](const AdEventArgs& a) { events.push_back("interstitial:" + a.State); });
    rewarded_ = OnRewardedAdEvent::Instance().Add(
        [this](const AdEventArgs& a) { events.push_back("rewarded:" + a.State); });
    banners_ = OnBannerAdEvent::Instance().Add(
        [this](const AdEventArgs& a) { banners.push_back(a.Source + ":" + a.State); });
  }
  // The handlers capture this fixture, so they come off the shared event instances before it is
  // destroyed. The base teardown runs last, so nothing it raises is recorded.
  void TearDown() override {
    OnInterstitialAdEvent::Instance().Remove(interstitials_);
    OnRewardedAdEvent::Instance().Remove(rewarded_);
    OnBannerAdEvent::Instance().Remove(banners_);
    PageTest::TearDown();
  }

  // A level of one kind, started once the network has filled its first ads.
  GamePlay& StartWithAdsFilled(size_t kinds) {
    GamePlay& session = StartKinds(kinds, GameMode::Tripple);
    // A fatal ASSERT needs a void function, and this one returns a reference, so a timeout is
    // recorded and the test carries on.
    EXPECT_TRUE(RunUntil([] { return AdsManager::Instance()->IsInterstitialReady(); }, 300));
    return session;
  }

  // Looks the page up afresh on each call, so callers first assert that Showing() is not null.
  static HouseAdPage& Ad() {
    HouseAdPage* page = HouseAdPage::Showing();
    EXPECT_NE(page, nullptr) << "no house ad is up";
    return *page;
  }
  static host::SceneObject& CloseButton() { return *Ad().CloseButton; }

  std::vector<std::string> events;
  std::vector<std::string> banners;

 private:
  host::Subscription interstitials_, rewarded_, banners_;
};

TEST_F(HouseAdPageTest, TheFirstWinShowsAnAdOverTheWinPageAndTheGameGoesOnAfterItsClose) {
  GamePlay& session = StartWithAdsFilled(1);
  // With a single kind in the level, tapping its items clears everything. OfKind returns its own
  // vector, so the loop does not depend on what the taps do to the session's matches.
  for (Item* item : OfKind(session, 0)) session.TapOnItem(item);
  ASSERT_TRUE(RunUntil([] { return Win().IsShown(); }));
  ASSERT_NE(HouseAdPage::Showing(), nullptr) << "the first won level of a run shows an ad";
  EXPECT_EQ(events, (std::vector<std::string>{"interstitial:attempt", "interstitial:success"}));
  EXPECT_EQ(host::Time::TimeScale(), 0.0f) << "the game stands still under the ad";
  EXPECT_FALSE(CloseButton().ActiveSelf());
  EXPECT_EQ(TextOf(Ad().Countdown), "Close in 5");
  // The pause page does not open over it, not even when the window loses the focus.
  Pause().OnApplicationPause(true);
  EXPECT_FALSE(Pause().IsPaused());

  // Frames still advance the countdown at time scale 0. After about 2.2 of 5 seconds, 2.8 remain,
  // which the label rounds up to 3.
  Frames(static_cast<int>(2.2f / FRAME));
  EXPECT_EQ(TextOf(Ad().Countdown), "Close in 3");
  EXPECT_FALSE(Win().canContune) << "the win page's count waits under the ad";
  // Brings the total to about 5.2 seconds, just past the end of the count.
  Frames(static_cast<int>(3.0f / FRAME));
  ASSERT_TRUE(CloseButton().ActiveSelf()) << "the close shows when the count is over";
  EXPECT_FALSE(Ad().Countdown->GetObject().ActiveSelf());
  Press(*CloseButton().GetComponent<host::Button>());
  EXPECT_EQ(HouseAdPage::Showing(), nullptr);
  EXPECT_EQ(host::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(RunUntil([] { return Win().canContune && Win().canContuneStarComplete; }))
      << "the win page goes on";
  EXPECT_EQ(AdsManager::Instance()->PropertyHandler->WinCount, 1) << "one event per win";
}

TEST_F(HouseAdPageTest, TheGameOverPageAsksForAVideo) {
  GamePlay& session = StartWithAdsFilled(8);
  // StartWithAdsFilled waits only for the interstitial, so the video needs its own wait before the
  // level is lost.
  ASSERT_TRUE(RunUntil([] { return AdsManager::Instance()->Source->IsRewardedVideoAvailable(); }));
  // Seven taps on seven different kinds: no three alike ever meet, so nothing matches and the
  // level ends in game over.
  for (int32_t id = 0; id < 7; ++id) session.TapOnItem(OfKind(session, id)[0]);
  ASSERT_TRUE(RunUntil([] { return GameOver().IsShown(); }, 60));
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded:attempt", "rewarded:success"}));
  ASSERT_NE(HouseAdPage::Showing(), nullptr);
  EXPECT_EQ(TextOf(Ad().Kind), "Video");
  Frames(static_cast<int>(8.2f / FRAME));
  Press(*CloseButton().GetComponent<host::Button>());
  EXPECT_EQ(HouseAdPage::Showing(), nullptr);
  EXPECT_TRUE(GameOver().IsShown()) << "the page the video was asked for is still there";
  EXPECT_EQ(host::Time::TimeScale(), 1.0f);
}

TEST_F(HouseAdPageTest, ThePlaySceneStartsTheBannerAndTheStripShowsItOnceFilled) {
  StartKinds(2, GameMode::Tripple);
  // Already recorded when StartKinds returns, whereas the strip may take longer to appear, hence
  // the wait below.
  EXPECT_EQ(banners, std::vector<std::string>{"game_screen:success"});
  host::SceneObject* band = host::Engine::Instance().GetWorld().Find("Banner");
  ASSERT_NE(band, nullptr);
  // FindBelow also returns inactive objects, so the strip is found before it is shown.
  host::SceneObject* face = page_test::FindBelow(*band, "BannerAd");
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(RunUntil([face] { return face->ActiveSelf(); }, 300));
  EXPECT_TRUE(AdsManager::Instance()->Source->IsBannerShowing());
}

}  // namespace
