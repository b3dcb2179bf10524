#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "host/Behaviour.h"
#include "host/Event.h"

namespace Monetization {
namespace Ads {

enum class HouseAdFormat { Banner, Interstitial, RewardedVideo };

// The ad network of this build: ads of the game's own modes and levels, shown by the game's UI.
// It offers what a mediation network's agent offers: initialisation per ad unit, loads that
// fill after a delay of real time (or fail, by a seeded draw), readiness, show, and the events
// of each format, all on the main thread. Real time, because the game is held still (time
// scale 0) while a full-screen ad is up and a load may be under way then.
//
// Showing needs a presenter, the page that puts the ad on the screen; with none, or when the
// presenter refuses (another ad is up), the show fails and the format's show-failed event is
// raised. The interstitial and the rewarded video load themselves once when their unit is
// initialised and again after each close, so the first request of a run can find one ready.
class HouseAdSource : public host::Behaviour {
 public:
  // Puts a full-screen ad up; runs `closed` once when the player closes it. False when it cannot
  // be shown now.
  using Presenter = std::function<bool(HouseAdFormat format, std::function<void()> closed)>;

  float FillDelay = 1.5f;        // seconds, real time
  float FillFailureRate = 0.0f;  // 0..1
  uint64_t FillSeed = 1;

  static constexpr const char* SHOW_FAILED_NO_PAGE = "show_failed";

  // The ad units the agent was initialised with, in order, and the key they were given.
  void Init(const std::string& appKey, const std::vector<std::string>& adUnits);
  const std::string& AppKey() const { return appKey_; }
  bool IsInitialized(HouseAdFormat format) const;
  void ValidateIntegration() const;
  void OnApplicationPause(bool isPaused) override;
  bool IsPaused() const { return paused_; }
  // Rewarded videos are watched for connectivity; this build is always online.
  void ShouldTrackNetworkState(bool track) { trackNetworkState_ = track; }

  void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

  void LoadBanner();
  void DisplayBanner();
  void HideBanner();
  // A banner has filled and is displayed: the play screen's strip shows it.
  bool IsBannerShowing() const { return banner_.ready && bannerDisplayed_; }

  void LoadInterstitial();
  bool IsInterstitialReady() const { return interstitial_.ready; }
  void ShowInterstitial();

  bool IsRewardedVideoAvailable() const { return rewarded_.ready; }
  void ShowRewardedVideo();

  // A load's outcome, per format.
  bool IsLoading(HouseAdFormat format) const;
  int32_t FailedLoads() const { return failedLoads_; }

  host::Event<> OnBannerAdLoadedEvent;
  host::Event<const std::string&> OnBannerAdLoadFailedEvent;
  host::Event<> OnInterstitialAdClosedEvent;
  host::Event<const std::string&> OnInterstitialAdShowFailedEvent;
  host::Event<> OnRewardedVideoAdOpenedEvent;
  host::Event<> OnRewardedVideoAdClickedEvent;
  host::Event<> OnRewardedVideoAdClosedEvent;
  host::Event<bool> OnRewardedVideoAvailabilityChangedEvent;
  host::Event<> OnRewardedVideoAdStartedEvent;
  host::Event<> OnRewardedVideoAdEndedEvent;
  host::Event<> OnRewardedVideoAdRewardedEvent;
  host::Event<const std::string&> OnRewardedVideoAdShowFailedEvent;

  void OnCreate() override;

 private:
  struct Slot {
    bool ready = false;
    bool loading = false;
    bool showing = false;
    host::RoutineId load{};
  };

  Slot& SlotOf(HouseAdFormat format);
  const Slot& SlotOf(HouseAdFormat format) const;
  // Starts a load of `format` unless one is under way or an ad is ready; it fills after
  // FillDelay, or fails by the seeded draw.
  void Load(HouseAdFormat format);
  host::Routine Fill(HouseAdFormat format);
  void Filled(HouseAdFormat format, bool failed);
  // Hands a ready ad to the presenter; false (and `showFailed` raised) when it is not shown.
  bool Present(HouseAdFormat format, host::Event<const std::string&>& showFailed);
  // The presenter's close of a full-screen ad.
  void Closed(HouseAdFormat format);

  std::string appKey_;
  std::vector<HouseAdFormat> initialized_;
  bool paused_ = false;
  bool trackNetworkState_ = false;
  bool bannerDisplayed_ = false;
  Presenter presenter_;
  Slot banner_, interstitial_, rewarded_;
  std::mt19937_64 draws_;
  int32_t failedLoads_ = 0;
};

}  // namespace Ads
}  // namespace Monetization
