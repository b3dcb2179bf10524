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

// Full-screen ad between levels. A request stores the caller's callback, which runs exactly once
// when the flow is over: at once when none is ready, on the close, or on a show that fails
// after the readiness check. A later request replaces a stored callback, which then never runs.
class IronSourceInterstitialAd : public IronSourceAd {
 public:
  IronSourceInterstitialAd(HouseAdSource& source, const std::string& appKey);
  ~IronSourceInterstitialAd() override;

  void LoadAd() override;
  void TryShowingAd(AdCallback callback);
  bool IsReady() const;

 private:
  void OnClosed();
  void OnShowFailed(const std::string& reason);
  // Runs and clears the stored callback.
  void EndFlow();

  HouseAdSource& source_;
  AdCallback _Callback;
  host::Subscription closed_, showFailed_;
};

// A video the player may watch; nothing is granted for it. Not loaded by the adapter: the
// network keeps one available by itself.
class IronSourceRewardedVideoAd : public IronSourceAd {
 public:
  IronSourceRewardedVideoAd(HouseAdSource& source, const std::string& appKey);
  ~IronSourceRewardedVideoAd() override;

  void TryShowingAd(AdCallback callback);
  bool IsAvailable() const;

 private:
  void OnClosed();
  void OnShowFailed(const std::string& reason);
  void EndFlow();

  HouseAdSource& source_;
  AdCallback _Callback;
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
