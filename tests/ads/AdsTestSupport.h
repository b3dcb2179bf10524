#pragma once

// The ads manager over a real house-ad source in a headless engine, and a recording of the ad
// channels. The presenter stands for the game's ad page: it takes a show (or refuses it) and
// keeps the close for the test to run, as a player's tap would.

#include <functional>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "ads/AdsManager.h"
#include "ads/AdsManagerPropertyHandler.h"
#include "ads/HouseAdSource.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "support/EngineFixture.h"

namespace ads_test {

using namespace Monetization::Ads;

// "interstitial:attempt", "rewarded:fail:ad_not_ready", ... in the order raised.
class ChannelRecorder {
 public:
  ChannelRecorder() {
    subscriptions_ = {
        OnBannerAdEvent::Instance().Add([this](const AdEventArgs& a) { Keep("banner", a); }),
        OnInterstitialAdEvent::Instance().Add(
            [this](const AdEventArgs& a) { Keep("interstitial", a); }),
        OnRewardedAdEvent::Instance().Add([this](const AdEventArgs& a) { Keep("rewarded", a); }),
    };
  }
  ~ChannelRecorder() {
    OnBannerAdEvent::Instance().Remove(subscriptions_[0]);
    OnInterstitialAdEvent::Instance().Remove(subscriptions_[1]);
    OnRewardedAdEvent::Instance().Remove(subscriptions_[2]);
  }
  ChannelRecorder(const ChannelRecorder&) = delete;
  ChannelRecorder& operator=(const ChannelRecorder&) = delete;

  std::vector<std::string> events;
  std::vector<AdEventArgs> records;

 private:
  void Keep(const std::string& channel, const AdEventArgs& a) {
    std::string text = channel + ":" + a.State;
    if (a.State == AdEventArgs::STATE_FAIL) text += ":" + a.ErrorString;
    events.push_back(text);
    records.push_back(a);
  }
  std::vector<host::Subscription> subscriptions_;
};

class AdsTest : public testing_support::EngineTest {
 protected:
  // Fills after one second of real time unless a test changes it before Build.
  float fillDelay = 1.0f;
  float failureRate = 0.0f;
  bool enabled = true;
  bool presenterTakesShows = true;

  // The ads manager object, started (its first frame has run).
  AdsManager& Build(const AdsManagerProperties& properties = {}) {
    auto& object = host::CreateObject("AdsManager");
    handler = &object.AddConfigured<AdsManagerPropertyHandler>(
        [&](AdsManagerPropertyHandler& h) { h._DefaultProperties = properties; });
    source = &object.AddConfigured<HouseAdSource>([&](HouseAdSource& s) {
      s.FillDelay = fillDelay;
      s.FillFailureRate = failureRate;
      s.FillSeed = 7;
    });
    source->SetPresenter([this](HouseAdFormat format, std::function<void()> closed) {
      if (!presenterTakesShows) return false;
      shown.push_back(format);
      close = std::move(closed);
      return true;
    });
    manager = &object.AddConfigured<AdsManager>([&](AdsManager& m) {
      m.IRONSOURCE_APP_ID = "0a1b2c3d4";
      m.PropertyHandler = handler;
      m.Source = source;
      m._Enable = enabled;
    });
    Frames(1);
    return *manager;
  }

  // Real time passes (the frames' unscaled time), whatever the time scale.
  void WaitSeconds(float seconds) { Frames(static_cast<int>(seconds / FRAME) + 2); }

  // The player closes the ad on the screen.
  void CloseAd() {
    ASSERT_TRUE(close) << "no ad is on the screen";
    std::function<void()> c = std::move(close);
    close = nullptr;
    c();
  }

  AdsManager* manager = nullptr;
  AdsManagerPropertyHandler* handler = nullptr;
  HouseAdSource* source = nullptr;
  std::vector<HouseAdFormat> shown;
  std::function<void()> close;
};

}  // namespace ads_test
