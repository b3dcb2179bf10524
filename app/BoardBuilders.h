#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/Color.h"
#include "host/Math.h"

class Hole;
class SlotsManager;
namespace host {
class DataReader;
}

namespace plumvale {

// Ranges of the scene values' places and lengths, in world units: a world far larger than the
// board (64 units across), and no length so thin that a shape or a volume collapses.
inline constexpr float SCENE_MAX_COORDINATE = 1000.0f;  // either way
inline constexpr float SCENE_MIN_LENGTH = 0.01f;

// The look of a pooled puff (one particle burst).
struct PuffValues {
  static constexpr int32_t MAX_BURST = 256;

  int32_t burst = 18;     // particles at once
  float lifetime = 0.5f;  // seconds each
  float speed = 3.0f;     // world units per second, outward
  float size = 0.3f;      // world units across
  host::Color color{1.0f, 1.0f, 1.0f, 1.0f};

  static PuffValues FromData(const host::DataReader& data);
};

// What the hole and the slot bar share: placement, board part, trigger volume and pools. The
// members, their ranges (checked when read, each pool at least enough for the matches that
// can be under way at once, at most a few dozen objects) and their defaults are in
// data/scenes/README.md.
struct BoardPartValues {
  static constexpr int32_t MAX_DESTROYERS = 32;
  static constexpr int32_t MAX_PUFFS = 32;

  host::Vec3 position{0.0f};
  host::Vec3 groundSize{1.0f, 0.1f, 1.0f};  // the board part underneath
  host::Color groundColor{0.5f, 0.4f, 0.3f, 1.0f};
  host::Vec3 triggerSize{1.0f, 2.4f, 1.0f};  // in the part's own space
  host::Vec3 triggerCenter{0.0f, 1.2f, 0.0f};
  std::string destroyerController;  // bool "Die", carry-off events
  int32_t destroyers = 4;
  int32_t puffs = 4;
  float puffTime = 1.0f;  // seconds a puff stays on (game time)
  PuffValues puff;

  // Reads the shared members present in `data`; absent ones keep their values. A value out of
  // its range throws host::DataError naming it.
  void ReadShared(const host::DataReader& data);
};

// Authored values of the pair hole: section "Hole" of data/scenes/GamePlay.json. Positions in
// world units; "places" and the trigger are in the hole's own space.
struct HoleValues : BoardPartValues {
  host::Vec3 openingSize{3.8f, 0.04f, 1.9f};  // the dark opening the places stand over
  host::Vec3 place1{-0.95f, 0.7f, 0.0f};
  host::Vec3 place2{0.95f, 0.7f, 0.0f};
  std::string doorController = "Hole";  // trigger "Open"

  HoleValues();
  static HoleValues FromData(const host::DataReader& data);
};

// Authored values of the slot bar: section "Slots" of data/scenes/GamePlay.json.
struct SlotsValues : BoardPartValues {
  static constexpr int32_t MAX_SLOTS = 32;

  int32_t slotCount = 7;     // the first 7 are usable, further ones show a lock
  float slotSpacing = 1.0f;  // world units between slot centres, along x
  float slotHeight = 0.3f;   // y of an item's place above the bar: a half-size item rests on it
  // The turn of an item standing in a slot (Euler degrees, x then y then z): items are authored
  // upright, facing -z; turned 90 degrees about x they lie face up, towards the camera above.
  host::Vec3 placeRotation{90.0f, 0.0f, 0.0f};
  host::Color slotColor{0.85f, 0.78f, 0.66f, 1.0f};

  SlotsValues();
  static SlotsValues FromData(const host::DataReader& data);
};

// Both sections; absent sections or members keep the defaults above.
struct BoardValues {
  HoleValues hole;
  SlotsValues slots;

  static BoardValues FromData(const host::DataReader& data);

  // The animator controllers the values name, each after the member naming it
  // ("Hole.DoorController"), for the content check to look up in data/animations.json.
  std::vector<std::pair<std::string, std::string>> Controllers() const;
};

// The hole: its board part, two places, the door's animator, the trigger volume over the
// opening and the pools of destroyers and puffs (inactive until used).
Hole& BuildHole(const HoleValues& values);
// The slot bar, built inactive (Active() switches it on in mode Tripple): its board part, the
// slots left to right with their locks, the trigger volume along the bar and the pools.
SlotsManager& BuildSlots(const SlotsValues& values);

struct BoardParts {
  Hole* hole = nullptr;
  SlotsManager* slots = nullptr;
};
// Both, for the play scene's builder to wire into the session.
BoardParts BuildBoardParts(const BoardValues& values);

}  // namespace plumvale
