#pragma once

namespace plumvale {

// The run-wide advertising objects of the start-up scene: the ads manager with its pacing
// counters (thresholds from scenes/Core.json, member "Ads") over the house-ad source (the
// "Ads" settings of config.json and the environment), and the full-screen house ad page the
// source shows its interstitials and videos on. With ads switched off only the manager is made,
// disabled: every request then ends at once.
void BuildRunWideAds();

}  // namespace plumvale
