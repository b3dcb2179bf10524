#pragma once

#include <cstdint>
#include <vector>

#include "app/BoardBuilders.h"
#include "app/DeckPicture.h"
#include "app/TornadoBuilder.h"
#include "core/CameraManager.h"
#include "host/Color.h"
#include "host/Math.h"

namespace host {
class DataReader;
}

namespace plumvale {

// Every authored value of the play scene, data/scenes/GamePlay.json (members and ranges in
// data/scenes/README.md), read and range-checked by FromData in one go: the scene builder
// builds from it and the content check reads the file with it, so both see the same problems.
// Positions and sizes in world units.
struct GamePlayValues {
  struct Camera {
    host::Vec3 rigPosition{0.0f};
    float pitch = 0.0f;  // degrees about x, of the camera under the rig
    host::Vec3 focusTarget{0.0f};
    float sceneWidth = 0.0f;
    float boundBorderOffsetX = 0.0f;
    float boundBorderOffsetTop = 0.0f;
    std::vector<CameraManager::AspectDistance> aspects;  // widest first
    std::vector<CameraManager::AspectDistance> trippleModeAspects;
  };
  struct Board {
    host::Vec3 groundSize{1.0f};
    host::Color groundColor;
    float wallHeight = 1.0f;
    float wallThickness = 1.0f;
  };
  struct Session {
    float itemsReserveSpeed = 0.0f;  // 1/s
    float itemsFollowSpeed = 0.0f;
    float itemsGrabSpeed = 0.0f;
    float spawnHeight = 0.0f;
  };
  struct Input {
    uint32_t itemLayerMask = 0;
    float grabHeight = 0.0f;
    float tapTime = 0.0f;  // seconds
    float dragDistance = 0.0f;
  };
  struct Wind {
    float windSpeed = 0.0f;  // km/h
    float turbulence = 0.0f;
  };

  std::vector<host::Vec3> tutorialPlaces;
  Session session;
  Camera camera;
  Input input;
  Board board;
  DeckPicture::Look deck;  // the board picture of mode Normal
  Wind wind;
  BoardValues parts;  // sections "Hole" and "Slots"
  TornadoValues tornado;

  // Throws host::DataError naming the file and the member for a missing, mistyped or
  // out-of-range value.
  static GamePlayValues FromData(const host::DataReader& data);
};

// Builds the play scene from data/scenes/GamePlay.json: camera rig and camera fit, the board
// with its walls, the hole and the slot bar, the pointer input, the session controller, the
// wind and the art helper.
void BuildGamePlayScene();

}  // namespace plumvale
