#pragma once

#include <memory>
#include <string>

#include "ads/AdEvents.h"
#include "host/Behaviour.h"

namespace Monetization {
namespace Ads {

class AdsManagerPropertyHandler;
class HouseAdSource;
class IronSourceAdapter;

// The game's one way to advertising, a run-wide object: creates the adapter over the ad source
// when it starts, decides from the pacing counters whether a won or lost level tries an
// interstitial, forwards banner and rewarded-video requests and the application's pause. Every
// request without an adapter (ads disabled) runs its callback at once and does nothing else.
class AdsManager : public host::Behaviour {
 public:
  AdsManager();
  ~AdsManager() override;

  static AdsManager* Instance() { return _instance; }

  std::string IRONSOURCE_APP_ID;  // the network's key for this app, 9 lower-case hex digits
  AdsManagerPropertyHandler* PropertyHandler = nullptr;
  HouseAdSource* Source = nullptr;  // the network's agent
  bool _Enable = true;

  void InitializeManager();
  IronSourceAdapter* Adapter() const { return _ISAdapter.get(); }

  void TryShowingInterstitial(AdCallback callback);
  void TryShowingRV(AdCallback callback);
  bool IsInterstitialReady() const;
  void LoadBannerAds();
  void DisplayBannerAds();
  void HideBannerAds();

  void HandleLevelWonAd(const AdCallback& callback);
  void HandleLevelLoseAd(const AdCallback& callback);
  // After `delay` seconds of game time, a lost level's decision; ignored while one is pending.
  void DelayedLevelLoseAdEvent(float delay, const AdCallback& callback);
  bool IsDelayedLoseAdPending() const { return _delayedLoseAdPending; }

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  host::Routine DelayedLoseAd(float delay, AdCallback callback);

  std::unique_ptr<IronSourceAdapter> _ISAdapter;
  bool _delayedLoseAdPending = false;  // its routine is waiting
  bool listening_ = false;
  static inline AdsManager* _instance = nullptr;
};

}  // namespace Ads
}  // namespace Monetization
