/*
 * Joins the pacing thresholds of the start-up scene with the house-ad settings of config.json in
 * components on one object that outlives scene changes. Order matters: the property handler and
 * the source are made first because the manager is handed pointers to both, and the page is built
 * before the source's presenter refers to it.
 */
#include "app/RunWideAds.h"

#include <filesystem>

#include "ads/AdsManager.h"
#include "ads/AdsManagerPropertyHandler.h"
#include "ads/HouseAdSettings.h"
#include "ads/HouseAdSource.h"
#include "app/PageBuilders.h"
#include "host/DataReader.h"
#include "host/Json.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "screens/pages/HouseAdPage.h"

namespace plumvale {
namespace {

using namespace Monetization::Ads;

// The pacing thresholds as the start-up scene authors them.
struct PacingValues {
  AdsManagerProperties properties;

  static PacingValues FromData(const host::DataReader& data) {
    const host::DataReader ads = data.Object("Ads");
    PacingValues v;
    // −1 tries on every event, 0 on the first only (the counters' modulo rule).
    v.properties.WinParam = ads.IntIn("WinParam", -1, 1000000);
    v.properties.LoaseParam = ads.IntIn("LoaseParam", -1, 1000000);
    v.properties.LoseTimeParam = ads.FloatIn("LoseTimeParam", 0.0f, 86400.0f);
    v.properties.FirstMultiTaskTimeParam = ads.FloatIn("FirstMultiTaskTimeParam", 0.0f, 86400.0f);
    v.properties.MultiTaskTimeParam = ads.FloatIn("MultiTaskTimeParam", 0.0f, 86400.0f);
    return v;
  }
};

// Both paths go through FromConfig, so a missing file gives the same settings as an empty JSON
// object.
HouseAdSettings ReadSettings() {
  const std::filesystem::path file = host::Resources::ContentRoot() / "config.json";
  // A content folder without a config (a designer's fixture) plays with the defaults.
  if (!std::filesystem::exists(file)) return HouseAdSettings::FromConfig(host::Json::object());
  return HouseAdSettings::FromConfig(host::ReadJsonFile(file));
}

}  // namespace

void BuildRunWideAds() {
  const HouseAdSettings settings = ReadSettings();
  const auto& pacing = host::Resources::Load<PacingValues>("scenes/Core");
  auto& object = host::CreateObject("AdsManager");
  host::DontDestroyOnLoad(object);
  auto& handler = object.AddConfigured<AdsManagerPropertyHandler>(
      [&](AdsManagerPropertyHandler& h) { h._DefaultProperties = pacing.properties; });
  // Stays null when ads are off; the manager below then gets no source and _Enable false, and no
  // page is built.
  HouseAdSource* source = nullptr;
  if (settings.Enabled) {
    source = &object.AddConfigured<HouseAdSource>([&](HouseAdSource& s) {
      s.FillDelay = settings.FillDelay;
      s.FillFailureRate = settings.FillFailureRate;
      s.FillSeed = settings.FillSeed;
    });
    HouseAdPage& page = BuildHouseAdPage();
    page.InterstitialSeconds = settings.InterstitialSeconds;
    page.RewardedSeconds = settings.RewardedSeconds;
    // The page is captured by reference, so it must live as long as the source may present;
    // `closed` is handed on to it.
    source->SetPresenter([&page](HouseAdFormat format, std::function<void()> closed) {
      return page.Present(format, std::move(closed));
    });
  }
  // The handler and the source sit on the manager's own object, which keeps these raw pointers
  // from outliving their targets.
  object.AddConfigured<AdsManager>([&](AdsManager& ads) {
    ads.IRONSOURCE_APP_ID = settings.AppKey;
    ads.PropertyHandler = &handler;
    ads.Source = source;
    ads._Enable = settings.Enabled;
  });
}

}  // namespace plumvale
