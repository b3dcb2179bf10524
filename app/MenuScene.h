#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Color.h"
#include "host/Math.h"

namespace host {
class DataReader;
}

namespace plumvale {

// The authored values of the map, its nodes and its scenery: sections "Map", "Nodes" and
// "Scenery" of data/scenes/Menu.json (data/scenes/README.md). FromData throws host::DataError
// naming the file and the member.
struct MenuSceneValues {
  struct Map {
    host::Vec3 rig, cameraOffset;
    float pitch, fieldOfView, farClip;
    host::Color background;
    float curvature, flatDistance, moveSpeed, damping;
    int32_t customeAddToCurrentLeve;
  } map;
  struct Nodes {
    float radius, height;
    host::Color done, last, lock, rim, text, icon;
    host::Vec2 labelSize, iconPosition, iconSize;
    float fontSize;
    std::string iconController;
  } nodes;
  struct Scenery {
    int32_t chunkCount;
    float chunkLength, groundWidth;
    uint64_t seed;
    host::Color grass, path, river;
    float pathWidth, riverX, riverWidth;
    int32_t trees, bushes, flowers, rocks;  // per side of the road, per chunk
  } scenery;
  struct PlantField {
    struct Chunk {
      std::string name;
      int32_t levelCount, growInIndex, rewardCoinInHour;
      host::Color petals;
    };
    float minX, maxX;
    uint64_t seed;
    int32_t maxTimeForHarvest;  // seconds
    host::Color grey;
    std::vector<Chunk> chunks;
  } plantField;

  static MenuSceneValues FromData(const host::DataReader& data);
};

// The menu scene, from data/scenes/Menu.json: the level map on the curved world (camera rig,
// one node per level, the scenery strip on both sides of the road), the mode selector, the
// intro page, and the main menu that ties them together.
void BuildMenuScene();

// Stores every chunk of the plant field (data/scenes/Menu.json) as grown, as for a player who
// has seen each growth on an earlier visit: the menu then opens at the reached level at once.
void StorePlantFieldGrown();

// The layer the map's nodes are on: the tap ray sees only it.
inline constexpr int MENU_NODE_LAYER = 9;

}  // namespace plumvale
