#pragma once

#include <cstdint>
#include <vector>

#include "core/SceneController.h"
#include "host/Math.h"
#include "host/Routine.h"

class CurveMenuCamera;
class Harvest;
class MenuCurvePlants;
class StarChestMenuPage;
struct PlantChunk;
class IntroPage;
class MenuMapSection;
class MenuNodeManager;
class MenuSettings;
namespace host {
class Camera;
class Canvas;
class SceneObject;
}  // namespace host

// The menu scene's controller: it lays the level map out at the player's reached level, lets
// the map camera take input only while no page covers the map, and turns a tap on a node into
// the level's intro page, whose Play comes back here to start the level.
class MainMenu : public SceneController {
 public:
  MainMenu() { SceneType = SceneEnum::Menu; }
  static MainMenu* Instance() { return _instance; }

  // The map takes input only while true; set once the camera has been placed.
  bool CanPlay = false;
  bool isHarvesting = false;
  int32_t SelectedLevel = 0;
  int32_t CustomeAddToCurrentLeve = 0;  // added to the catalogue's next level
  int32_t MaxTimeForHarvest = 0;        // seconds

  IntroPage* _introPage = nullptr;
  MenuSettings* _settingsPage = nullptr;
  CurveMenuCamera* _curveCamera = nullptr;
  MenuNodeManager* _nodeManager = nullptr;
  ::Harvest* _harvest = nullptr;
  MenuCurvePlants* _plants = nullptr;
  StarChestMenuPage* _starChestOpenPage = nullptr;
  host::Canvas* _canvas = nullptr;
  host::Camera* _camera2 = nullptr;  // renders the map
  std::vector<MenuMapSection*> Maps;

  // The level the player has reached: the next one to play (the level count when all are done).
  int32_t ReachedLevel() const;
  // The map may move and take taps: it has been placed and no page covers it.
  bool CanMoveCurved() const;
  bool IsHarvesting() const { return isHarvesting; }
  // A node was chosen: the intro page offers its level when it has been reached.
  void Instance_OnClickButton(int32_t Index);
  // The intro page was paid and closed: the selected level starts.
  void PlayLevel();
  // Where a map position appears on the user interface: screen pixels, z = 0 (the units the
  // coin flights take).
  host::Vec3 worldToUISpace(const host::Vec3& worldPos) const;
  // The claim's sweep: the camera runs back over the grown chunks while their plants turn grey
  // and `coin` coins fly from them into the wallet, then glides back to the reached level. The
  // map takes no input meanwhile.
  void Harvest(int32_t coin);

  // Seconds of the growing sweep's parts.
  static constexpr float GROW_PAUSE = 1.0f;   // before the glide, and after the last bloom
  static constexpr float GROW_GLIDE = 4.0f;   // the camera over the chunk
  static constexpr float GROW_BLOOMS = 2.0f;  // all the chunk's plants, one after another
  // Seconds of the harvest sweep's parts.
  static constexpr float HARVEST_GLIDE = 4.0f;  // back over the field, and its plants' greying
  static constexpr float HARVEST_PAUSE = 0.5f;
  static constexpr float HARVEST_RETURN = 2.0f;  // to the reached level
  static constexpr int32_t PLANTS_PER_FLIGHT = 10;

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  void StartStep() override;

 private:
  host::Routine Growing(PlantChunk& chunk);
  host::Routine Harvesting(std::vector<PlantChunk*> grown, int32_t coin);
  static inline MainMenu* _instance = nullptr;
};
