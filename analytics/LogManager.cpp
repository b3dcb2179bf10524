#include "analytics/LogManager.h"

#include <cmath>
#include <limits>

#include "host/Files.h"
#include "host/Log.h"
#include "host/Time.h"
#include "services/SavefileManager.h"
#include "services/Singleton.h"
#include "services/StringExtension.h"
#include "services/TimeUtils.h"

namespace Plumvale {

using Monetization::Ads::AdEventArgs;
using Monetization::Ads::OnBannerAdEvent;
using Monetization::Ads::OnInterstitialAdEvent;
using Monetization::Ads::OnRewardedAdEvent;

namespace {
int32_t SaturatingIncrement(int32_t value) {
  return value == std::numeric_limits<int32_t>::max() ? value : value + 1;
}
}  // namespace

LogManager* LogManager::Instance() {
  return BrindleGames::Singleton::GetInstance<LogManager>();
}

const std::string& LogManager::PersistentFilename() {
  static const std::string name =
      BrindleGames::StringExtension::ToMD5("analytics_data").substr(0, 10);
  return name;
}

void LogManager::InitializeManager() {
  Load();
  if (!_AnalyticsData.IsFirstLaunchLogged) {
    _AnalyticsData.IsFirstLaunchLogged = true;
    Save();
    LogFirstLaunch();
  }
  OnBannerAdEvent::Instance().Add(this, &LogManager::LogBannerAdEvent);
  OnInterstitialAdEvent::Instance().Add(this, &LogManager::LogInterstitialAdEvent);
  OnRewardedAdEvent::Instance().Add(this, &LogManager::LogRewardedVideoAdEvent);
}

void LogManager::OnDestroy() {
  OnBannerAdEvent::Instance().Remove(this, &LogManager::LogBannerAdEvent);
  OnInterstitialAdEvent::Instance().Remove(this, &LogManager::LogInterstitialAdEvent);
  OnRewardedAdEvent::Instance().Remove(this, &LogManager::LogRewardedVideoAdEvent);
}

void LogManager::OnApplicationPause(bool paused) {
  if (paused) {
    LogAppExit(AppExitType::Multitask);
  } else {
    LogAppLaunch(AppLaunchType::Multitask);
  }
}

void LogManager::OnApplicationQuit() {
  LogAppExit(AppExitType::ForceQuit);
}

void LogManager::RegisterLoadTimeStamp() {
  _AnalyticsData.StartTime = TimeUtils::CurrentTimestamp();
  _ShouldLogFreshLaunch = true;
}

void LogManager::Load() {
  RegisterLoadTimeStamp();
  const int64_t now = TimeUtils::CurrentTimestamp();
  // A first run has no file, which is no failure worth a line; a file that does not read is.
  const bool exists = host::Files::Exists(SavefileManager::FilePath(PersistentFilename(), ""));
  const std::optional<host::Json> stored =
      exists ? SavefileManager::LoadObject(PersistentFilename(), /*folder=*/"") : std::nullopt;
  Plumvale::AnalyticsData loaded;
  if (stored && stored->is_object()) {
    loaded = StoredAnalyticsData(*stored);
    loaded.SessionCount = SaturatingIncrement(loaded.SessionCount);
    loaded.LastPlayedTimeStamp = now;
  } else {
    loaded.LastPlayedTimeStamp = loaded.FirstPlayedTimeStamp = now;
  }
  loaded.StartTime = _AnalyticsData.StartTime;
  _AnalyticsData = loaded;
  Save();
  host::Log::Info("AnalyticsData loaded: session count - " +
                  std::to_string(_AnalyticsData.SessionCount));
}

bool LogManager::Save() {
  return SavefileManager::SaveObject(_AnalyticsData, PersistentFilename(), /*folder=*/"",
                                     /*atomic=*/true);
}

AnalyticsHelper::Context LogManager::Context() const {
  return AnalyticsHelper::Context{.record = _AnalyticsData,
                                  .userLevel = UserLevel ? UserLevel() : 0,
                                  .coinBalance = CoinBalance ? CoinBalance() : 0,
                                  .now = TimeUtils::CurrentTimestamp()};
}

void LogManager::Send(const Brindle::Analytics::AnalyticsEvent& event, NetworkType mask) {
  if (Plumvale::AnalyticsManager* manager = AnalyticsManager.Get())
    manager->LogEvent(&event, mask, /*overrideEnable=*/false);
}

void LogManager::LogAppLaunch(AppLaunchType appLaunchType) {
  if (appLaunchType == AppLaunchType::Fresh) {
    if (!_ShouldLogFreshLaunch) return;
    _ShouldLogFreshLaunch = false;
  }
  Send(AnalyticsHelper::CreateAppLaunchEvent(Context(), appLaunchType), NetworkType::NoTenjin);
}

void LogManager::LogFirstLaunch() {
  Send(AnalyticsHelper::CreateFirstAppLaunchEvent(Context()), NetworkType::NoTenjin);
}

void LogManager::LogAppExit(AppExitType appExitType) {
  Send(AnalyticsHelper::CreateAppExitEvent(Context(), appExitType,
                                           static_cast<int32_t>(screenState_)),
       NetworkType::NoTenjin);
}

void LogManager::UpdateGameCount() {
  _AnalyticsData.GameCount = SaturatingIncrement(_AnalyticsData.GameCount);
}

void LogManager::LogGameStart(GameMode gameMode) {
  levelStartedAt_ = host::Time::UnscaledTimeExact();
  Send(AnalyticsHelper::CreateGameStartEvent(Context()), NetworkType::NoTenjin);
}

void LogManager::LogGameComplete(GameMode gameMode, bool isVictory) {
  int32_t seconds = 0;
  if (levelStartedAt_ >= 0.0) {
    const double played = host::Time::UnscaledTimeExact() - levelStartedAt_;
    seconds = static_cast<int32_t>(
        std::min(std::floor(played), static_cast<double>(std::numeric_limits<int32_t>::max())));
  }
  Send(AnalyticsHelper::CreateGameCompleteEvent(Context(), isVictory, seconds),
       NetworkType::NoTenjin);
}

void LogManager::LogLevelComplete(int32_t levelCompletes) {
  const auto event = AnalyticsHelper::CreateLevelCompleteEvent(Context(), levelCompletes);
  Send(event, NetworkType::NoTenjin);
  if (levelCompletes == 10 || levelCompletes == 50 || levelCompletes == 100)
    Send(event, NetworkType::Tenjin);
}

void LogManager::LogAdEvent(const AdEventArgs& args, int32_t Plumvale::AnalyticsData::*counter,
                            Brindle::Analytics::AnalyticsEvent (*build)(
                                const AnalyticsHelper::Context&, const AdEventArgs&)) {
  if (args.State == AdEventArgs::STATE_SUCCESS) {
    _AnalyticsData.*counter = SaturatingIncrement(_AnalyticsData.*counter);
    Save();
  }
  AdEventArgs counted = args;
  counted.SuccessCount = _AnalyticsData.*counter;
  Send(build(Context(), counted), NetworkType::NoTenjin);
}

void LogManager::LogInterstitialAdEvent(const AdEventArgs& args) {
  LogAdEvent(args, &Plumvale::AnalyticsData::WatchInterstitialAdsCount,
             &AnalyticsHelper::CreateInterstitialAdEvent);
}

void LogManager::LogRewardedVideoAdEvent(const AdEventArgs& args) {
  LogAdEvent(args, &Plumvale::AnalyticsData::WatchedRVAdsCount, &AnalyticsHelper::CreateRVAdEvent);
}

void LogManager::LogBannerAdEvent(const AdEventArgs& args) {
  LogAdEvent(args, &Plumvale::AnalyticsData::BannerAdsCount, &AnalyticsHelper::CreateBannerAdEvent);
}

}  // namespace Plumvale
