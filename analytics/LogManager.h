#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ads/AdEvents.h"
#include "analytics/AnalyticsData.h"
#include "analytics/AnalyticsHelper.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsTypes.h"
#include "host/Behaviour.h"
#include "host/Ref.h"

namespace Plumvale {

// The session log: keeps the installation's history (first play, runs, ads watched) in a JSON
// file of the data directory and reports the game's moments through the analytics manager:
// first launch, launches and returns from the background, exits to the background and quits,
// level starts and wins, and every ad event of the three ad channels. Lives for the whole run
// and is found through the singleton registry. Main thread only; the file is read and written
// at once, always atomically.
class LogManager : public host::Behaviour {
 public:
  using AdEventArgs = Monetization::Ads::AdEventArgs;
  using NetworkType = Brindle::Analytics::BRAnalyticsNetworkType;

  void Start() override { InitializeManager(); }
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // A copy of the record.
  Plumvale::AnalyticsData AnalyticsData() const { return _AnalyticsData; }

  // Loads the record (a new one on a first run), raises First_Launch once per installation and
  // listens to the ad channels.
  void InitializeManager();
  // A fresh launch is logged once per run, whichever scene asks first; a return from the
  // background every time.
  void LogAppLaunch(AppLaunchType appLaunchType);
  void LogFirstLaunch();
  void LogAppExit(AppExitType appExitType);
  void LogGameStart(GameMode gameMode);
  // Reports the seconds since the level's start as its session time.
  void LogGameComplete(GameMode gameMode, bool isVictory);
  // Also to the attribution network for the 10th, 50th and 100th.
  void LogLevelComplete(int32_t levelCompletes);
  void LogInterstitialAdEvent(const AdEventArgs& args);
  void LogRewardedVideoAdEvent(const AdEventArgs& args);
  void LogBannerAdEvent(const AdEventArgs& args);
  void UpdateGameCount();
  void RegisterLoadTimeStamp();
  // The screen the player is on, which exits report.
  void SetScreenState(ScreenState state) { screenState_ = state; }

  // The session log registered in the singleton registry; null when none is (callers then skip
  // their logging).
  static LogManager* Instance();

  // The file's name: the first 10 hexadecimal digits of the MD5 of "analytics_data".
  static const std::string& PersistentFilename();

  host::Ref<Plumvale::AnalyticsManager> AnalyticsManager;
  // The catalogue's current level and the wallet's balance, which every event carries (the
  // game's catalogue and wallet lie above this library); 0 without them.
  std::function<int32_t()> UserLevel;
  std::function<int32_t()> CoinBalance;

 private:
  void Load();
  bool Save();
  AnalyticsHelper::Context Context() const;
  void Send(const Brindle::Analytics::AnalyticsEvent& event, NetworkType mask);
  // The ad kind's counter counts a success (saved before the event goes), then the event
  // carries it.
  void LogAdEvent(const AdEventArgs& args, int32_t Plumvale::AnalyticsData::*counter,
                  Brindle::Analytics::AnalyticsEvent (*build)(const AnalyticsHelper::Context&,
                                                              const AdEventArgs&));

  Plumvale::AnalyticsData _AnalyticsData;
  bool _ShouldLogFreshLaunch = false;
  ScreenState screenState_ = ScreenState::Undefined;
  double levelStartedAt_ = -1.0;  // unscaled seconds of the engine; -1 before a level starts
};

}  // namespace Plumvale
