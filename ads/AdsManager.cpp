/*
 * Turns level results and requests from the game into ad attempts. Start builds the adapter over
 * Source and subscribes to the three level channels; a won or lost level is then put to the pacing
 * test in PropertyHandler, and one that passes goes on through the adapter with the caller's
 * callback. A delayed loss waits in a routine and then joins the same path.
 */
#include "ads/AdsManager.h"

#include "ads/AdsManagerPropertyHandler.h"
#include "ads/HouseAdSource.h"
#include "ads/IronSourceAdapter.h"
#include "host/Check.h"

namespace Monetization {
namespace Ads {

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

void AdsManager::Start() {
  InitializeManager();
}

void AdsManager::InitializeManager() {
  if (!_Enable) return;
  PLUMVALE_CHECK(Source != nullptr, "the ads manager needs its ad source");
  if (Source == nullptr) return;
  _ISAdapter = std::make_unique<IronSourceAdapter>(IRONSOURCE_APP_ID, *Source);
  // Comes after the adapter is built, whose constructor registers the ad units, so the log line
  // can list them.
  _ISAdapter->ValidateIntegration();
  if (_instance == nullptr) _instance = this;
  OnLevelWonAdEvent::Instance().Add(this, &AdsManager::HandleLevelWonAd);
  OnLevelLoseAdEvent::Instance().Add(this, &AdsManager::HandleLevelLoseAd);
  OnDelayedLevelLoaseAdEvent::Instance().Add(this, &AdsManager::DelayedLevelLoseAdEvent);
  listening_ = true;
}

void AdsManager::OnDestroy() {
  // Still false when InitializeManager returned early, and then there is nothing to remove.
  if (listening_) {
    OnLevelWonAdEvent::Instance().Remove(this, &AdsManager::HandleLevelWonAd);
    OnLevelLoseAdEvent::Instance().Remove(this, &AdsManager::HandleLevelLoseAd);
    OnDelayedLevelLoaseAdEvent::Instance().Remove(this, &AdsManager::DelayedLevelLoseAdEvent);
    listening_ = false;
  }
  // Its format objects hold subscriptions on the source: gone before the source is.
  _ISAdapter.reset();
  // A second manager never took the pointer over, so its end leaves the first one registered.
  if (_instance == this) _instance = nullptr;
}

void AdsManager::OnApplicationPause(bool paused) {
  if (_ISAdapter) _ISAdapter->ApplicationPause(paused);
}

void AdsManager::TryShowingInterstitial(AdCallback callback) {
  if (_ISAdapter) {
    _ISAdapter->TryShowingInterstitial(std::move(callback));
  } else if (callback) {
    callback();
  }
}

void AdsManager::TryShowingRV(AdCallback callback) {
  if (_ISAdapter) {
    _ISAdapter->TryShowingRV(std::move(callback));
  } else if (callback) {
    callback();
  }
}

bool AdsManager::IsInterstitialReady() const {
  return _ISAdapter != nullptr && _ISAdapter->IsInterstitialReady();
}

void AdsManager::LoadBannerAds() {
  if (_ISAdapter) _ISAdapter->LoadBanners();
}

void AdsManager::DisplayBannerAds() {
  if (_ISAdapter) _ISAdapter->DisplayBanner();
}

void AdsManager::HideBannerAds() {
  if (_ISAdapter) _ISAdapter->HideBanner();
}

void AdsManager::HandleLevelWonAd(const AdCallback& callback) {
  if (PropertyHandler == nullptr) return;
  // Counted after the test: the first won level of a run (count 0) tries one.
  const bool show = PropertyHandler->CanShowWinAds();
  ++PropertyHandler->WinCount;
  if (show) TryShowingInterstitial(callback);
}

void AdsManager::HandleLevelLoseAd(const AdCallback& callback) {
  if (PropertyHandler == nullptr) return;
  const bool show = PropertyHandler->CanShowLoseAds();
  // Counts also when the test fails. With LoaseParam 3 the 4th loss (count 3) passes only if
  // LoseTimeParam has run out; if not, the next chance is the 7th (count 6).
  ++PropertyHandler->LoseCount;
  if (!show) return;
  // The time is taken when the flow ends, also when no ad was ready (it ends at once then).
  AdsManagerPropertyHandler* handler = PropertyHandler;
  TryShowingInterstitial([handler, callback] {
    handler->UpdateLastLoseAdAppearance();
    if (callback) callback();
  });
}

void AdsManager::DelayedLevelLoseAdEvent(float delay, const AdCallback& callback) {
  if (_delayedLoseAdPending) return;
  _delayedLoseAdPending = true;  // before the start: a routine with no wait ends within it
  StartRoutine(DelayedLoseAd(delay, callback));
}

// The callback is taken by value: the coroutine keeps its own copy across the wait, when the
// caller's object may be gone.
host::Routine AdsManager::DelayedLoseAd(float delay, AdCallback callback) {
  co_await host::WaitForSeconds{delay};
  // Cleared before the decision, whose callback may run at once and ask for the next delayed ad.
  _delayedLoseAdPending = false;
  HandleLevelLoseAd(callback);
}

}  // namespace Ads
}  // namespace Monetization
