// The house-ad source: loads fill after the configured delay of real time, a seeded share of
// them fails, and the settings come from config.json and the environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/HouseAdSettings.h"
#include "host/Errors.h"
#include "host/Time.h"
#include "support/CaseNames.h"

namespace {

using namespace ads_test;

// The delay is set before Build because Build copies it into the source. Build has already run one
// frame and the cast rounds down, so the first stretch ends short of the 2 seconds and both
// formats are still unfilled. Ten more frames carry the load past the delay, although the scaled
// clock has not moved.
TEST_F(AdsTest, ALoadFillsAfterTheDelayOfRealTimeWhileTheGameStandsStill) {
  fillDelay = 2.0f;
  Build();
  host::Time::SetTimeScale(0.0f);  // an ad page holds the game
  Frames(static_cast<int>(1.9f / FRAME));
  EXPECT_FALSE(source->IsInterstitialReady());
  EXPECT_FALSE(source->IsRewardedVideoAvailable());
  Frames(10);
  EXPECT_TRUE(source->IsInterstitialReady());
  EXPECT_TRUE(source->IsRewardedVideoAvailable());
  // The scale is set through a static call, so it outlives this object unless it is put back. The
  // EXPECT checks above do not return early, so this line runs even when one of them fails.
  host::Time::SetTimeScale(1.0f);
}

// Display and load are separate requests, and the banner needs both. Asking for display first
// shows nothing, but the request is remembered: once the load fills, the banner appears without a
// second call.
TEST_F(AdsTest, TheBannerShowsOnceLoadedAndDisplayed) {
  AdsManager& ads = Build();
  ads.DisplayBannerAds();
  EXPECT_FALSE(source->IsBannerShowing()) << "nothing loaded yet";
  ads.LoadBannerAds();
  WaitSeconds(fillDelay);
  EXPECT_TRUE(source->IsBannerShowing());
  ads.HideBannerAds();
  EXPECT_FALSE(source->IsBannerShowing());
}

struct RateCase {
  std::string name;
  float rate;
  int leastFills, mostFills;  // of 40 loads
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.name;
}

// AdsTest already brings the test base class, so the parameter comes from WithParamInterface;
// TestWithParam would add that base a second time.
class FillFailureTest : public AdsTest, public ::testing::WithParamInterface<RateCase> {};

// The rate must be set before Build, which hands it to the source together with a fixed seed. The
// seed makes the Half case draw the same sequence on each run.
TEST_P(FillFailureTest, TheShareOfLoadsThatFill) {
  failureRate = GetParam().rate;
  Build();
  int filled = 0;
  for (int i = 0; i < 40; ++i) {
    source->LoadInterstitial();  // the first one is under way already
    WaitSeconds(fillDelay);
    // A load that failed leaves nothing to show or close, so the pass ends here and the next one
    // asks again.
    if (!source->IsInterstitialReady()) continue;
    ++filled;
    source->ShowInterstitial();  // taken and closed, so that the next one loads
    CloseAd();
  }
  // The bounds are inclusive. At a rate of 0.5 about 20 of the 40 loads should fill, and 10 to 30
  // leaves room for whatever the seeded sequence gives; at 0 and 1 the two bounds meet, so the
  // count must be exact.
  EXPECT_GE(filled, GetParam().leastFills);
  EXPECT_LE(filled, GetParam().mostFills);
  // The videos that do not fill count too.
  EXPECT_GE(source->FailedLoads(), 40 - filled);
}

INSTANTIATE_TEST_SUITE_P(Rates, FillFailureTest,
                         ::testing::Values(RateCase{"None", 0.0f, 40, 40},
                                           RateCase{"Half", 0.5f, 10, 30},
                                           RateCase{"All", 1.0f, 0, 0}),
                         testing_support::CaseName());

// The two defaulted members are the values expected when a case sets neither, so they have to
// follow the defaults of HouseAdSettings. Cases with an error do not read them.
struct SettingsCase {
  std::string name;
  const char* config;    // the "Ads" object of config.json
  const char* variable;  // an environment variable set for the case, or null
  const char* value;
  const char* error;  // the message's tail when the settings are refused, or null
  bool enabled = true;
  float fillDelay = 1.5f;
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << c.name;
}

class HouseAdSettingsTest : public ::testing::TestWithParam<SettingsCase> {
 protected:
  void TearDown() override {
    // The environment belongs to the whole process, so a variable left behind would change the
    // settings read by later cases. TearDown also runs after a failed assertion.
    if (GetParam().variable != nullptr) unsetenv(GetParam().variable);
  }
};

TEST_P(HouseAdSettingsTest, ReadsTheConfigAndTheEnvironment) {
  const SettingsCase& c = GetParam();
  // The last argument lets the case's value replace one that is already set.
  if (c.variable != nullptr) setenv(c.variable, c.value, 1);
  const host::Json config = host::Json::parse(std::string("{\"Ads\": ") + c.config + "}");
  if (c.error != nullptr) {
    try {
      (void)HouseAdSettings::FromConfig(config);
      // FAIL records the failure and returns from the test, so settings that are wrongly accepted
      // do not reach the catch.
      FAIL() << "accepted";
    } catch (const host::DataError& e) {
      // The entire message is compared, including the file name and the key's path.
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    return;
  }
  const HouseAdSettings settings = HouseAdSettings::FromConfig(config);
  EXPECT_EQ(settings.Enabled, c.enabled);
  EXPECT_FLOAT_EQ(settings.FillDelay, c.fillDelay);
  // None of the accepted cases gives an AppKey, so this checks that the built-in default has the
  // required form.
  EXPECT_TRUE(HouseAdSettings::IsAppKey(settings.AppKey));
}

// The environment wins over the file: a file delay of 3 with 0.25 in the variable gives 0.25. The
// two key cases break one rule each, since the first has nine digits in upper case and the second
// has eight in lower case.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseAdSettingsTest,
    ::testing::Values(
        SettingsCase{"Defaults", "{}", nullptr, nullptr, nullptr},
        SettingsCase{"FromTheFile", R"({"Enabled": false, "FillDelay": 3})", nullptr, nullptr,
                     nullptr, false, 3.0f},
        SettingsCase{"SwitchedOffByTheEnvironment", R"({"Enabled": true})", "PLUMVALE_ADS_ENABLED",
                     "0", nullptr, false},
        SettingsCase{"DelayFromTheEnvironment", R"({"FillDelay": 3})", "PLUMVALE_ADS_FILL_DELAY",
                     "0.25", nullptr, true, 0.25f},
        SettingsCase{"UpperCaseKey", R"({"AppKey": "7C3E9A41F"})", nullptr, nullptr,
                     "config.json: Ads.AppKey: expected 9 lower-case hexadecimal digits"},
        SettingsCase{"ShortKey", R"({"AppKey": "7c3e9a41"})", nullptr, nullptr,
                     "config.json: Ads.AppKey: expected 9 lower-case hexadecimal digits"},
        SettingsCase{"RateAboveOne", R"({"FillFailureRate": 1.5})", nullptr, nullptr,
                     "config.json: Ads.FillFailureRate: must be within 0..1"},
        SettingsCase{"SwitchNotABool", R"({"Enabled": "yes"})", nullptr, nullptr,
                     "config.json: Ads.Enabled: not true or false"}),
    testing_support::CaseName());

}  // namespace
