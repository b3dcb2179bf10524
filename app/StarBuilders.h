#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/GamePlayStarSystem.h"
#include "host/Math.h"

class StarCombo;
namespace host {
class Canvas;
class DataReader;
}  // namespace host

namespace plumvale {

// A rectangle of the play screen's canvas: anchors and pivot as fractions of the parent (0,0
// bottom left), position from the anchor to the pivot and size in canvas units.
struct HudRect {
  host::Vec2 anchor{0.5f, 0.5f};
  host::Vec2 pivot{0.5f, 0.5f};
  host::Vec2 position{0.0f, 0.0f};
  host::Vec2 size{100.0f, 100.0f};

  static HudRect FromData(const host::DataReader& data);
};

// Authored values of the stars and combos: section "Stars" of data/scenes/GamePlay.json.
struct StarValues {
  std::vector<GamePlayStarSystem::Combo> comboTimers;  // the counter's chain steps
  std::vector<float> combos;                           // the combo bar's step times, seconds
  int32_t starPoolCount = 24;                          // flying stars at once
  float starSize = 64.0f;                              // a flying star, canvas units square
  HudRect starBoard;    // the star icon, the number and the combo bar
  HudRect comboSlider;  // the multiplier and its slider, where no world place is given
  std::optional<host::Vec3> comboSliderPlace;  // world point the slider is pinned over

  // Reads the "Stars" section of the whole scene document.
  static StarValues FromData(const host::DataReader& data);
};

struct StarParts {
  GamePlayStarSystem* starSystem = nullptr;
  StarCombo* starCombo = nullptr;
};

// The star counter with its screen part, the pool of flying stars and the combo bar, in the
// play screen's canvas `hud`; needs the play camera (built first).
StarParts BuildStars(host::Canvas& hud, const StarValues& values);
// The same from data/scenes/GamePlay.json.
StarParts BuildStars(host::Canvas& hud);

}  // namespace plumvale
