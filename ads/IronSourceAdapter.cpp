/*
 * Gives the game one object for all ad formats and ties each request to its callback. A
 * full-screen request goes to its format object, which reports the attempt and its outcome on that
 * format's channel, stores the callback and asks the source to show. The source's close or
 * show-failed event then ends the flow and runs the callback. Format objects subscribe to the
 * source when built and unsubscribe when destroyed, so the source must outlive the adapter.
 */
#include "ads/IronSourceAdapter.h"

#include "ads/HouseAdSource.h"

namespace Monetization {
namespace Ads {
namespace {

// The texts are copied into the strings of the result, so a pointer such as reason.c_str() need
// only last for the call.
AdEventArgs GameScreen(const char* state,
                       const char* error = AdEventArgs::DEFAULT_STRING_UNDEFINED) {
  AdEventArgs args;
  args.Source = AdEventArgs::SOURCE_GAMESCREEN;
  args.State = state;
  args.ErrorString = error;
  return args;
}

}  // namespace

IronSourceBannerAd::IronSourceBannerAd(HouseAdSource& source, const std::string& appKey)
    : IronSourceAd("banner"), source_(source) {
  source_.Init(appKey, {AdType});
  // A banner that fills shows by itself once displayed; one that fails is not retried.
  loaded_ = source_.OnBannerAdLoadedEvent.Add([] {});
  loadFailed_ = source_.OnBannerAdLoadFailedEvent.Add([](const std::string&) {});
}

// The ids returned by Add are kept for this, as the listeners are lambdas with no object and
// method to remove them by.
IronSourceBannerAd::~IronSourceBannerAd() {
  source_.OnBannerAdLoadedEvent.Remove(loaded_);
  source_.OnBannerAdLoadFailedEvent.Remove(loadFailed_);
}

void IronSourceBannerAd::LoadAd() {
  source_.LoadBanner();
}

void IronSourceBannerAd::DisplayAd() {
  source_.DisplayBanner();
}

void IronSourceBannerAd::HideAd() {
  source_.HideBanner();
}

void IronSourceFullScreenAd::TryShowingAd(AdCallback callback) {
  Raise(GameScreen(AdEventArgs::STATE_ATTEMPT));
  // Stored before Show, since a failed show calls OnShowFailed from within it and the callback
  // must already be in place.
  _Callback = std::move(callback);
  if (Ready()) {
    // Reports that an ad was ready, before the source has tried to show it. If the presenter
    // refuses, the channel gets attempt, success and then fail with "show_failed".
    Raise(GameScreen(AdEventArgs::STATE_SUCCESS));
    Show();  // the callback waits for the close, or for a failed show
    return;
  }
  Raise(GameScreen(AdEventArgs::STATE_FAIL, AdEventArgs::ERROR_AD_NOT_READY));
  EndFlow();
  AfterFlow();
}

// The source has already marked the slot as no longer showing, so a load requested from here on is
// accepted.
void IronSourceFullScreenAd::OnClosed() {
  EndFlow();
  AfterFlow();
}

void IronSourceFullScreenAd::OnShowFailed(const std::string& reason) {
  // No close follows a show that failed: the flow ends here, or its caller would wait for ever.
  Raise(GameScreen(AdEventArgs::STATE_FAIL, reason.c_str()));
  // After a refused show the source still holds its loaded ad, so the next attempt can find it
  // ready.
  EndFlow();
  AfterFlow();
}

void IronSourceFullScreenAd::EndFlow() {
  // Taken out first: the callback may ask for the next ad, which stores a new one.
  AdCallback callback = std::move(_Callback);
  // A moved-from std::function is valid but may hold anything, so it is emptied explicitly. This
  // must come before the call, or it would wipe a callback stored by a nested request.
  _Callback = nullptr;
  if (callback) callback();
}

IronSourceInterstitialAd::IronSourceInterstitialAd(HouseAdSource& source, const std::string& appKey)
    : IronSourceFullScreenAd("interstitial", source) {
  // Init also starts the first load. The source raises no event when an interstitial fills, so
  // readiness is asked for through IsReady.
  source_.Init(appKey, {AdType});
  closed_ = source_.OnInterstitialAdClosedEvent.Add([this] { OnClosed(); });
  showFailed_ = source_.OnInterstitialAdShowFailedEvent.Add(
      [this](const std::string& reason) { OnShowFailed(reason); });
}

// Both listeners capture this and would run on a destroyed object if they stayed subscribed.
IronSourceInterstitialAd::~IronSourceInterstitialAd() {
  source_.OnInterstitialAdClosedEvent.Remove(closed_);
  source_.OnInterstitialAdShowFailedEvent.Remove(showFailed_);
}

void IronSourceInterstitialAd::LoadAd() {
  source_.LoadInterstitial();
}

bool IronSourceInterstitialAd::IsReady() const {
  return source_.IsInterstitialReady();
}

void IronSourceInterstitialAd::Show() {
  source_.ShowInterstitial();
}

// The flow shared by both full-screen formats reports through Raise, which picks the channel for
// the format.
void IronSourceInterstitialAd::Raise(const AdEventArgs& args) const {
  OnInterstitialAdEvent::Instance().Raise(args);
}

IronSourceRewardedVideoAd::IronSourceRewardedVideoAd(HouseAdSource& source,
                                                     const std::string& appKey)
    : IronSourceFullScreenAd("rewardedvideo", source) {
  source_.Init(appKey, {AdType});
  // Only the close and the failed show bear on the flow; the others are subscribed, as the
  // network expects, and ignored (the "rewarded" event grants nothing).
  subscriptions_ = {
      source_.OnRewardedVideoAdOpenedEvent.Add([] {}),
      source_.OnRewardedVideoAdClickedEvent.Add([] {}),
      source_.OnRewardedVideoAdClosedEvent.Add([this] { OnClosed(); }),
      source_.OnRewardedVideoAvailabilityChangedEvent.Add([](bool) {}),
      source_.OnRewardedVideoAdStartedEvent.Add([] {}),
      source_.OnRewardedVideoAdEndedEvent.Add([] {}),
      source_.OnRewardedVideoAdRewardedEvent.Add([] {}),
      source_.OnRewardedVideoAdShowFailedEvent.Add(
          [this](const std::string& reason) { OnShowFailed(reason); }),
  };
  source_.ShouldTrackNetworkState(true);
}

IronSourceRewardedVideoAd::~IronSourceRewardedVideoAd() {
  // The indices follow the order of the list in the constructor. An entry added or moved there
  // must be matched here, because each id has to go back to the event that issued it.
  source_.OnRewardedVideoAdOpenedEvent.Remove(subscriptions_[0]);
  source_.OnRewardedVideoAdClickedEvent.Remove(subscriptions_[1]);
  source_.OnRewardedVideoAdClosedEvent.Remove(subscriptions_[2]);
  source_.OnRewardedVideoAvailabilityChangedEvent.Remove(subscriptions_[3]);
  source_.OnRewardedVideoAdStartedEvent.Remove(subscriptions_[4]);
  source_.OnRewardedVideoAdEndedEvent.Remove(subscriptions_[5]);
  source_.OnRewardedVideoAdRewardedEvent.Remove(subscriptions_[6]);
  source_.OnRewardedVideoAdShowFailedEvent.Remove(subscriptions_[7]);
}

bool IronSourceRewardedVideoAd::IsAvailable() const {
  return source_.IsRewardedVideoAvailable();
}

void IronSourceRewardedVideoAd::Show() {
  source_.ShowRewardedVideo();
}

void IronSourceRewardedVideoAd::Raise(const AdEventArgs& args) const {
  OnRewardedAdEvent::Instance().Raise(args);
}

IronSourceAdapter::IronSourceAdapter(std::string appKey, HouseAdSource& source)
    : _AppId(std::move(appKey)), source_(source) {
  InitializeAds();
}

void IronSourceAdapter::InitializeAds() {
  if (_AppId.empty()) return;  // no key: no format, and every request finds none
  // Building the objects registers their units. The interstitial and the rewarded video start
  // loading at once, while the banner waits for LoadBanners.
  _Ads.push_back(std::make_unique<IronSourceBannerAd>(source_, _AppId));
  _Ads.push_back(std::make_unique<IronSourceInterstitialAd>(source_, _AppId));
  _Ads.push_back(std::make_unique<IronSourceRewardedVideoAd>(source_, _AppId));
}

void IronSourceAdapter::InitializeAll() {
  // With an empty unit list the source only stores the key; no unit is registered and no load
  // starts.
  if (!_AppId.empty()) source_.Init(_AppId, {});
}

void IronSourceAdapter::ValidateIntegration() {
  source_.ValidateIntegration();
}

void IronSourceAdapter::ApplicationPause(bool isPaused) {
  source_.OnApplicationPause(isPaused);
}

// The adapter keeps ownership: the pointer is valid as long as the adapter lives, and is null for
// an unknown type or when there was no key.
IronSourceAd* IronSourceAdapter::GetAd(const std::string& adType) const {
  for (const auto& ad : _Ads) {
    if (ad->AdType == adType) return ad.get();
  }
  return nullptr;
}

void IronSourceAdapter::LoadBanners() {
  // The name must equal the AdType given in the format's constructor, or the request silently does
  // nothing.
  if (auto* banner = Find<IronSourceBannerAd>("banner")) banner->LoadAd();
}

void IronSourceAdapter::DisplayBanner() {
  if (auto* banner = Find<IronSourceBannerAd>("banner")) banner->DisplayAd();
}

void IronSourceAdapter::HideBanner() {
  if (auto* banner = Find<IronSourceBannerAd>("banner")) banner->HideAd();
}

void IronSourceAdapter::TryShowingInterstitial(AdCallback callback) {
  if (auto* ad = Find<IronSourceInterstitialAd>("interstitial")) {
    ad->TryShowingAd(std::move(callback));
  } else if (callback) {
    callback();
  }
}

bool IronSourceAdapter::IsInterstitialReady() const {
  const auto* ad = Find<IronSourceInterstitialAd>("interstitial");
  return ad != nullptr && ad->IsReady();
}

// The callback does not tell whether a video was watched: it runs after a close, after a failed
// show, and at once when no video is ready.
void IronSourceAdapter::TryShowingRV(AdCallback callback) {
  if (auto* ad = Find<IronSourceRewardedVideoAd>("rewardedvideo")) {
    ad->TryShowingAd(std::move(callback));
  } else if (callback) {
    callback();
  }
}

}  // namespace Ads
}  // namespace Monetization
