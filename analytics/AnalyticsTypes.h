#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Plumvale {

// The categories events are reported under (the texts sent).
struct AnalyticsCategory {
  static constexpr const char* Heartbeat = "Heartbeat";
  static constexpr const char* Monetization = "Monetization";
  static constexpr const char* Game = "Game";
  static constexpr const char* Marketing = "Marketing";
  static constexpr const char* Tutorial = "Tutorial";
  static constexpr const char* UI = "UI";
  static constexpr const char* LocalNotification = "Local_Notification";
  static constexpr const char* LiveEvent = "Live_Event";
  static constexpr const char* Settings = "Settings";
  static constexpr const char* Custom = "Custom";
};

enum class AppLaunchType : int32_t { Fresh = 0, Multitask = 1 };
enum class AppExitType : int32_t { Multitask = 0, ForceQuit = 1 };
// The analytics game mode: the play session always reports Normal, whichever play mode it is
// in.
enum class GameMode : int32_t { None = 0, Normal = 1 };
// How the application was opened; no event carries it yet.
enum class AppLaunchMethod : int32_t { Direct = 0, LocalNotification = 1, PushNotification = 2 };
enum class CustomDimensionType : int32_t {
  FlightDimension = 0,
  Last_IsNoAdsUser = 1,
  Last_DidOptInRemindMe = 2,
  DayOfPlayingDimension = 3,
  Last_ForcePlayDidAppear = 4,
  Last_EventGamePlayed = 5,
  BoostPreference = 6,
  Last_HasUnlockedBaseSkin = 7,
};
// The members' names by number: the dimension names a network sends.
const std::vector<std::string>& CustomDimensionTypeNames();

// Where the player is, for "screen_state".
enum class ScreenState : int32_t { Undefined = 0, MainMenu = 1, GameScreen = 2 };
// "main_menu" for 1, "game_screen" for 2, "undefined" for any other value.
const char* ScreenStateText(int32_t screenState);

}  // namespace Plumvale
