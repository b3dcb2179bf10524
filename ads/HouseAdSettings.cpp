#include "ads/HouseAdSettings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "host/Errors.h"

namespace Monetization {
namespace Ads {
namespace {

[[noreturn]] void Fail(std::string_view member, std::string_view problem) {
  throw host::DataError("config.json: Ads." + std::string(member) + ": " + std::string(problem));
}

// The member's value from the environment when set there, else from the file, else none.
std::optional<host::Json> Value(const host::Json& ads, const char* member, const char* variable) {
  if (const char* text = std::getenv(variable); text != nullptr) {
    // Numbers and switches are given as their JSON text; anything else is taken as a string.
    host::Json parsed = host::Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) parsed = std::string(text);
    return parsed;
  }
  if (const auto found = ads.find(member); found != ads.end()) return *found;
  return std::nullopt;
}

float Seconds(const host::Json& ads, const char* member, const char* variable, float value,
              float most) {
  const std::optional<host::Json> v = Value(ads, member, variable);
  if (!v) return value;
  if (!v->is_number()) Fail(member, "not a number");
  const float seconds = v->get<float>();
  if (!(seconds >= 0.0f && seconds <= most))
    Fail(member, "must be within 0.." + std::to_string(static_cast<int>(most)));
  return seconds;
}

}  // namespace

bool HouseAdSettings::IsAppKey(const std::string& key) {
  return key.size() == APP_KEY_DIGITS && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

HouseAdSettings HouseAdSettings::FromConfig(const host::Json& config) {
  HouseAdSettings settings;
  static const host::Json NONE = host::Json::object();
  const auto found = config.find("Ads");
  const host::Json& ads = found != config.end() && found->is_object() ? *found : NONE;
  if (const auto key = Value(ads, "AppKey", "PLUMVALE_ADS_APP_KEY")) {
    if (!key->is_string() || !IsAppKey(key->get<std::string>()))
      Fail("AppKey", "expected 9 lower-case hexadecimal digits");
    settings.AppKey = key->get<std::string>();
  }
  if (const auto enabled = Value(ads, "Enabled", "PLUMVALE_ADS_ENABLED")) {
    // 0 and 1 read as the switch, as an environment variable is usually set.
    if (enabled->is_number_integer() && (*enabled == 0 || *enabled == 1)) {
      settings.Enabled = *enabled == 1;
    } else if (enabled->is_boolean()) {
      settings.Enabled = enabled->get<bool>();
    } else {
      Fail("Enabled", "not true or false");
    }
  }
  // An hour bounds every wait: a longer one is a typing slip, and the fill would never be seen.
  settings.FillDelay =
      Seconds(ads, "FillDelay", "PLUMVALE_ADS_FILL_DELAY", settings.FillDelay, 3600.0f);
  if (const auto rate = Value(ads, "FillFailureRate", "PLUMVALE_ADS_FAILURE_RATE")) {
    if (!rate->is_number()) Fail("FillFailureRate", "not a number");
    settings.FillFailureRate = rate->get<float>();
    if (!(settings.FillFailureRate >= 0.0f && settings.FillFailureRate <= 1.0f))
      Fail("FillFailureRate", "must be within 0..1");
  }
  if (const auto seed = Value(ads, "FillSeed", "PLUMVALE_ADS_FILL_SEED")) {
    if (!seed->is_number_unsigned()) Fail("FillSeed", "not a whole number of 0 or more");
    settings.FillSeed = seed->get<uint64_t>();
  }
  settings.InterstitialSeconds =
      Seconds(ads, "InterstitialSeconds", "PLUMVALE_ADS_INTERSTITIAL_SECONDS",
              settings.InterstitialSeconds, 60.0f);
  settings.RewardedSeconds = Seconds(ads, "RewardedSeconds", "PLUMVALE_ADS_REWARDED_SECONDS",
                                     settings.RewardedSeconds, 60.0f);
  return settings;
}

}  // namespace Ads
}  // namespace Monetization
