#pragma once

#include <cstdint>
#include <vector>

#include "core/SceneController.h"
#include "host/Math.h"

class CurveMenuCamera;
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

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  void StartStep() override;

 private:
  static inline MainMenu* _instance = nullptr;
};
