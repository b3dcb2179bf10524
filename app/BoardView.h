#pragma once

#include <cstdint>
#include <vector>

#include "host/Geometry.h"
#include "host/Math.h"

class GamePlay;
class Item;

namespace host {
class Camera;
}

namespace plumvale {

// What a player sees of the board: the items on the play camera's screen whose pick ray (the
// ray a press at the item's centre casts) hits them before anything else.
//
// One ray per item and look made the bot's look cost grow with the board, and a simulated
// level looks at it for every tap, so the whole run grew with the square of the items. This
// view keeps each item's answer from look to look and casts again only the rays that may have
// changed: those of the items that moved, appeared or went, and those whose ray passes through
// where such an item was or is (its collider's box, then and now). Between two taps only the
// few items around the last one move, so a look costs a walk over the items' poses and a few
// rays. The answers are the rays' own, so the view is exactly the one a ray per item gives.
class BoardView {
 public:
  struct Sighting {
    Item* item;
    host::Vec2 screen;  // pixels, where its pick ray starts
  };

  // The items in sight, in the order of the session's matches (each match's items in turn).
  // Empty without a session or a play camera. Valid until the next look.
  const std::vector<Sighting>& Look();

  // Pick rays cast by the looks so far.
  int64_t RaysCast() const { return rays_; }

 private:
  // What the view knows of one item of the session: the pose its answer was found at.
  struct Entry {
    bool present = false;  // it has a collider in the simulation
    host::Vec3 position{0.0f};
    host::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    host::Vec3 scale{0.0f};
    host::Bounds box;    // world box of its collider, while present
    bool known = false;  // the answer below holds
    bool onScreen = false;
    bool inSight = false;  // on screen and its pick ray hits it first
    host::Ray ray;
    float reach = 0.0f;  // along the ray, beyond anything that can be hit before it
    host::Vec2 screen{0.0f};
  };

  // What a projection depends on.
  struct CameraPose {
    host::Vec3 position{0.0f};
    host::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 0.0f;
    float nearClip = 0.0f;
    host::Vec2 screen{0.0f};
    bool operator==(const CameraPose&) const = default;
  };

  void Sort();
  void Forget(const host::Bounds& box, const host::Camera& camera);
  void Answer(Entry& entry, const Item& item, const host::Camera& camera);

  const GamePlay* session_ = nullptr;
  CameraPose cameraPose_;
  std::vector<Entry> entries_;         // one per item of the session's matches, in their order
  std::vector<host::Bounds> changed_;  // scratch: boxes that items left or took since the last look
  // Scratch: the known entries on screen by screen cell (GRID by GRID over the screen), so a
  // box that changed is tested against the rays that start under its picture only.
  static constexpr int GRID = 32;
  std::vector<uint32_t> cellStart_;  // GRID * GRID + 1 offsets into cellEntries_
  std::vector<uint32_t> cellEntries_;
  std::vector<uint32_t> scratchCursor_;
  std::vector<Sighting> sightings_;
  int64_t rays_ = 0;
};

}  // namespace plumvale
