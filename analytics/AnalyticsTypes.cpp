#include "analytics/AnalyticsTypes.h"

namespace Plumvale {

const std::vector<std::string>& CustomDimensionTypeNames() {
  static const std::vector<std::string> names = {
      "FlightDimension",       "Last_IsNoAdsUser",        "Last_DidOptInRemindMe",
      "DayOfPlayingDimension", "Last_ForcePlayDidAppear", "Last_EventGamePlayed",
      "BoostPreference",       "Last_HasUnlockedBaseSkin"};
  return names;
}

const char* ScreenStateText(int32_t screenState) {
  switch (screenState) {
    case 1:
      return "main_menu";
    case 2:
      return "game_screen";
    default:
      return "undefined";
  }
}

}  // namespace Plumvale
