#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Behaviour.h"
#include "host/Prefab.h"

class MenuCurvePlant;
struct HarvestMoment;
namespace host {
class Random;
class SceneObject;
}  // namespace host

// One chunk of the plant field: a run of consecutive levels along the road with its own plants
// and decorations, grown once the player reaches GrowInIndex and stored by its name.
struct PlantChunk {
  static constexpr int32_t PLANTS_PER_CHUNK = 50;

  std::string Name;             // unique: the prefix of the chunk's stored keys
  host::Prefab _plantTemplate;  // one plant, on an object carrying a MenuCurvePlant
  int32_t LevelCount = 1;
  int32_t GrowInIndex = 0;                   // the reached level from which it grows
  int32_t forMenuStart = 0, forMenuEnd = 0;  // its first level and the one after it (layout)
  std::vector<host::SceneObject*> AdditionalObjects;  // shown once grown
  int32_t RewardCoinInHour = 0;                       // the full yield, coins
  std::vector<MenuCurvePlant*> Plants;                // ascending z (layout)

  bool IsGrowed() const;
  void SetIsGrowed(int32_t value) const;
  int32_t HarvestLastTime() const;
  int32_t HarvestLastTimeDay() const;
  // Coins waiting at `now`: none before the chunk grows, all of them before its first claim,
  // otherwise the share that has grown back over `maxTimeForHarvest` seconds since the last
  // claim, rounded half to even.
  int32_t GetCoin(const HarvestMoment& now, int32_t maxTimeForHarvest) const;
  // Stores a claim at `at`, when the chunk has grown.
  void SetHarvestTime(const HarvestMoment& at) const;
};

// The plant field along the road: its chunks in map order, laid out once when the menu starts.
class MenuCurvePlants : public host::Behaviour {
 public:
  std::vector<PlantChunk> _plants;        // map order
  float MinX = 3.0f, MaxX = 9.0f;         // the plants' distance from the road's centre line
  std::shared_ptr<host::Random> _random;  // the layout's draws; none: the shared generator

  // Lays every chunk's plants out along its stretch of the road (5 units of z per level),
  // bloomed where the chunk has grown (`full`: in colour).
  void MakePlants(bool full);
  // The first chunk, in map order, that has not grown and is due at `currentLevel`.
  PlantChunk* CheckForGrowing(int32_t currentLevel);
  std::vector<PlantChunk*> GetGrownPlants();
  std::vector<PlantChunk>& GetPlants() { return _plants; }
};
