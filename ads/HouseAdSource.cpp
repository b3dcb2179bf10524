/*
 * Simulates an ad network with timers and one slot per format, which goes from loading to ready
 * and, for full-screen ads, to showing and back to empty. Init registers units and starts the
 * first full-screen loads, Fill waits and draws the outcome, and Filled settles the slot. Present
 * hands a ready ad to the presenter, whose close returns through Closed. Slot flags change before
 * the matching events are raised, so a listener that calls back in sees the new state.
 */
#include "ads/HouseAdSource.h"

#include <algorithm>

#include <fmt/format.h>
#include "host/Log.h"

namespace Monetization {
namespace Ads {
namespace {

constexpr const char* LOG_TAG = "HouseAdSource";

// Init compares unit names with these strings, so they must equal the names the format objects in
// IronSourceAdapter.cpp pass in.
const char* UnitName(HouseAdFormat format) {
  switch (format) {
    case HouseAdFormat::Banner:
      return "banner";
    case HouseAdFormat::Interstitial:
      return "interstitial";
    case HouseAdFormat::RewardedVideo:
      return "rewardedvideo";
  }
  return "";
}

}  // namespace

void HouseAdSource::OnCreate() {
  // Read once here: a later change of FillSeed does not affect the draws.
  draws_.seed(FillSeed);
}

HouseAdSource::Slot& HouseAdSource::SlotOf(HouseAdFormat format) {
  // Casting const away is sound because this overload runs on a non-const object.
  return const_cast<Slot&>(static_cast<const HouseAdSource*>(this)->SlotOf(format));
}

const HouseAdSource::Slot& HouseAdSource::SlotOf(HouseAdFormat format) const {
  switch (format) {
    case HouseAdFormat::Banner:
      return banner_;
    case HouseAdFormat::Interstitial:
      return interstitial_;
    case HouseAdFormat::RewardedVideo:
      break;
  }
  return rewarded_;
}

void HouseAdSource::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
  appKey_ = appKey;
  for (const std::string& unit : adUnits) {
    for (HouseAdFormat format :
         {HouseAdFormat::Banner, HouseAdFormat::Interstitial, HouseAdFormat::RewardedVideo}) {
      // Units already registered are skipped, so Init can be called once per format and the units
      // add up. A name that matches no format is ignored.
      if (unit != UnitName(format) || IsInitialized(format)) continue;
      initialized_.push_back(format);
      if (format != HouseAdFormat::Banner) Load(format);
    }
  }
}

bool HouseAdSource::IsInitialized(HouseAdFormat format) const {
  return std::find(initialized_.begin(), initialized_.end(), format) != initialized_.end();
}

void HouseAdSource::ValidateIntegration() const {
  std::string units;
  for (HouseAdFormat format : initialized_)
    units += std::string(units.empty() ? "" : ", ") + UnitName(format);
  host::Log::Info(fmt::format("{}: key {}, units [{}], fill after {:.1f} s, {:.0f}% of loads fail",
                              LOG_TAG, appKey_.empty() ? "(none)" : appKey_, units, FillDelay,
                              FillFailureRate * 100.0f));
}

void HouseAdSource::OnApplicationPause(bool isPaused) {
  paused_ = isPaused;
}

bool HouseAdSource::IsLoading(HouseAdFormat format) const {
  return SlotOf(format).loading;
}

void HouseAdSource::Load(HouseAdFormat format) {
  Slot& slot = SlotOf(format);
  // A request for a busy slot is dropped, not queued, which keeps each format to one ad at a time.
  if (!IsInitialized(format) || slot.loading || slot.ready || slot.showing) return;
  // Set before the start, as a routine with no wait can end inside StartRoutine and Filled then
  // has to clear the flag.
  slot.loading = true;
  slot.load = StartRoutine(Fill(format));
}

host::Routine HouseAdSource::Fill(HouseAdFormat format) {
  co_await host::WaitForSecondsRealtime{FillDelay};
  // Drawn when the fill is due, so the draws follow the order of the fills.
  const bool failed = FillFailureRate > 0.0f &&
                      std::uniform_real_distribution<float>(0.0f, 1.0f)(draws_) < FillFailureRate;
  // With FillFailureRate 0.25 a draw of 0.1 fails the load and one of 0.6 fills it; a rate of 0
  // takes no draw.
  Filled(format, failed);
}

void HouseAdSource::Filled(HouseAdFormat format, bool failed) {
  Slot& slot = SlotOf(format);
  // Cleared before the retry below, because Load turns away a slot that is still loading.
  slot.loading = false;
  slot.load = {};
  if (failed) {
    ++failedLoads_;
    host::Log::Info(fmt::format("{}: the {} load failed (no fill)", LOG_TAG, UnitName(format)));
    if (format == HouseAdFormat::Banner) OnBannerAdLoadFailedEvent.Invoke("no_fill");
    // A video that did not fill is tried again after another delay, as the network does by
    // itself; the interstitial waits for the adapter's next load.
    if (format == HouseAdFormat::RewardedVideo) Load(format);
    return;
  }
  slot.ready = true;
  if (format == HouseAdFormat::Banner) OnBannerAdLoadedEvent.Invoke();
  if (format == HouseAdFormat::RewardedVideo) OnRewardedVideoAvailabilityChangedEvent.Invoke(true);
}

void HouseAdSource::LoadBanner() {
  Load(HouseAdFormat::Banner);
}

void HouseAdSource::DisplayBanner() {
  bannerDisplayed_ = true;
}

// The filled banner stays in its slot, so a later DisplayBanner shows it without a new load.
void HouseAdSource::HideBanner() {
  bannerDisplayed_ = false;
}

void HouseAdSource::LoadInterstitial() {
  Load(HouseAdFormat::Interstitial);
}

bool HouseAdSource::Present(HouseAdFormat format, host::Event<const std::string&>& showFailed) {
  Slot& slot = SlotOf(format);
  if (!slot.ready) {
    showFailed.Invoke("no_ad_loaded");
    return false;
  }
  // The presenter must not run the close before it returns: showing is set only afterwards, and
  // Closed ignores a slot that is not showing.
  if (!presenter_ || !presenter_(format, [this, format] { Closed(format); })) {
    // The loaded ad stays for the next show.
    showFailed.Invoke(SHOW_FAILED_NO_PAGE);
    return false;
  }
  slot.ready = false;
  slot.showing = true;
  return true;
}

void HouseAdSource::ShowInterstitial() {
  Present(HouseAdFormat::Interstitial, OnInterstitialAdShowFailedEvent);
}

void HouseAdSource::ShowRewardedVideo() {
  if (!Present(HouseAdFormat::RewardedVideo, OnRewardedVideoAdShowFailedEvent)) return;
  OnRewardedVideoAvailabilityChangedEvent.Invoke(false);
  OnRewardedVideoAdOpenedEvent.Invoke();
  OnRewardedVideoAdStartedEvent.Invoke();
}

void HouseAdSource::Closed(HouseAdFormat format) {
  Slot& slot = SlotOf(format);
  if (!slot.showing) return;  // a presenter that reports a close twice
  slot.showing = false;
  if (format == HouseAdFormat::Interstitial) {
    // No reload here: the next interstitial has to be asked for through LoadInterstitial.
    OnInterstitialAdClosedEvent.Invoke();
    return;
  }
  OnRewardedVideoAdEndedEvent.Invoke();
  OnRewardedVideoAdRewardedEvent.Invoke();
  // Listeners hear of the close before the next load starts, so a video requested from here finds
  // none ready.
  OnRewardedVideoAdClosedEvent.Invoke();
  Load(HouseAdFormat::RewardedVideo);  // the network has the next video ready by itself
}

}  // namespace Ads
}  // namespace Monetization
