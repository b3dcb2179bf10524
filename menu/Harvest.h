#pragma once

#include <cstdint>
#include <vector>

#include "host/Behaviour.h"

class HarvestPage;
struct PlantChunk;
namespace host {
class Button;
class SceneObject;
class UIText;
}  // namespace host

// The plant field's harvest button on the menu: it counts the coins the grown chunks hold
// (again every 10 s of game time, so the number climbs while the player looks), opens the
// harvest page when there are at least 2, and on a claim stores the time for the whole field
// and every grown chunk and hands the coins to the menu's harvest sweep. Locked while no chunk
// has grown.
class Harvest : public host::Behaviour {
 public:
  static constexpr float REFRESH_SECONDS = 10.0f;  // game time between counts
  static constexpr int32_t MIN_COIN = 2;           // fewer waiting: the page does not open

  float _harvestTimeSecond = 3600.0f;  // how long the field's own claim counts as recent
  int32_t MaxTimeForHarvest = 3600;    // seconds over which every chunk refills
  bool isLock = true;
  int32_t _currentCoin = 0;
  float _refreshTimer = 0.0f;  // seconds since the last count
  std::vector<PlantChunk>* _plants = nullptr;

  host::SceneObject* _lockObj = nullptr;  // the button's faces
  host::SceneObject* _readyObj = nullptr;
  host::SceneObject* _timerObj = nullptr;  // never shown: there is no countdown
  host::Button* _harvestButton = nullptr;
  host::UIText* _coinText = nullptr;
  HarvestPage* _harvestPage = nullptr;

  void Init(std::vector<PlantChunk>& chunks);
  // A newly grown plant blooms in colour: the field has not been claimed recently.
  bool IsAvailble() const;
  bool IsPageActive() const;
  void OnHarvestButtonClick();
  void OnCloseClick();
  // The page's claim: stores the time, then the menu sweeps the field and pays the coins.
  void OnClaimClick();
  // Counts the coins waiting and updates the button (and the page, when it shows).
  void refresh2();

  void Update() override;
};
