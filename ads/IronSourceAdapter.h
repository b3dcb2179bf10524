#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "host/Event.h"

namespace Monetization {
namespace Ads {

class HouseAdSource;

// One ad format of the network, looked up by its ad-unit name.
class IronSourceAd {
 public:
  explicit IronSourceAd(std::string adType) : AdType(std::move(adType)) {}
  virtual ~IronSourceAd() = default;
  IronSourceAd(const IronSourceAd&) = delete;
  IronSourceAd& operator=(const IronSourceAd&) = delete;

  const std::string AdType;
  virtual void LoadAd() {}
};

// The bottom-of-screen banner, of the network's adaptive size.
class IronSourceBannerAd : public IronSourceAd {
 public:
  enum class Size { Smart };
  enum class Position { Bottom };

  IronSourceBannerAd(HouseAdSource& source, const std::string& appKey);
  ~IronSourceBannerAd() override;

  const Size _Size = Size::Smart;
  const Position _Position = Position::Bottom;

  void LoadAd() override;
  void DisplayAd();
  void HideAd();

 private:
  HouseAdSource& source_;
  host::Subscription loaded_, loadFailed_;
};

// What the interstitial and the rewarded video share: a request stores the caller's callback,
// which runs exactly once when the flow is over: at once when no ad is ready, on the close, or
// on a show that fails after the readiness check (no close follows one). A later request
// replaces a stored callback, which then never runs.
class IronSourceFullScreenAd : public IronSourceAd {
 public:
  void TryShowingAd(AdCallback callback);

 protected:
  IronSourceFullScreenAd(std::string adType, HouseAdSource& source)
      : IronSourceAd(std::move(adType)), source_(source) {}

  virtual bool Ready() const = 0;
  virtual void Show() = 0;
  // On the format's channel.
  virtual void Raise(const AdEventArgs& args) const = 0;
  // After every end of a flow.
  virtual void AfterFlow() {}

  void OnClosed();
  void OnShowFailed(const std::string& reason);

  HouseAdSource& source_;

 private:
  // Runs and clears the stored callback.
  void EndFlow();

  AdCallback _Callback;
};

// Full-screen ad between levels; the next one loads when a flow ends.
class IronSourceInterstitialAd : public IronSourceFullScreenAd {
 public:
  IronSourceInterstitialAd(HouseAdSource& source, const std::string& appKey);
  ~IronSourceInterstitialAd() override;

  void LoadAd() override;
  bool IsReady() const;

 private:
  bool Ready() const override { return IsReady(); }
  void Show() override;
  void Raise(const AdEventArgs& args) const override;
  void AfterFlow() override { LoadAd(); }

  host::Subscription closed_, showFailed_;
};

// A video the player may watch; nothing is granted for it. Not loaded by the adapter: the
// network keeps one available by itself.
class IronSourceRewardedVideoAd : public IronSourceFullScreenAd {
 public:
  IronSourceRewardedVideoAd(HouseAdSource& source, const std::string& appKey);
  ~IronSourceRewardedVideoAd() override;

  bool IsAvailable() const;

 private:
  bool Ready() const override { return IsAvailable(); }
  void Show() override;
  void Raise(const AdEventArgs& args) const override;

  std::vector<host::Subscription> subscriptions_;
};

// The ads manager's way to the network: one object per format, every attempt, success and
// failure raised on the ad channels. Main thread only; the source's events arrive there.
class IronSourceAdapter {
 public:
  IronSourceAdapter(std::string appKey, HouseAdSource& source);

  const std::string& AppId() const { return _AppId; }
  void ValidateIntegration();
  void ApplicationPause(bool isPaused);
  // The first format object of that ad-unit name (exact), or null.
  IronSourceAd* GetAd(const std::string& adType) const;

  void LoadBanners();
  void DisplayBanner();
  void HideBanner();
  void TryShowingInterstitial(AdCallback callback);
  bool IsInterstitialReady() const;
  void TryShowingRV(AdCallback callback);
  // The network with the key and no ad units, for a valid key.
  void InitializeAll();

 private:
  void InitializeAds();
  template <class T>
  T* Find(const char* adType) const {
    return dynamic_cast<T*>(GetAd(adType));
  }

  std::string _AppId;
  HouseAdSource& source_;
  std::vector<std::unique_ptr<IronSourceAd>> _Ads;
};

}  // namespace Ads
}  // namespace Monetization
