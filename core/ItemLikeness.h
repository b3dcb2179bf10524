#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/Math.h"

class ItemTemplate;

// How alike two item kinds look from the play camera, which sees the board from above: the
// overlap of their silhouettes rendered top-down at the size they have on the board, and the
// difference of their colours in a perceptual space, with normal vision or one of the three
// kinds of dichromacy simulated. Computed from the recipes alone (no engine, no renderer).
namespace likeness {

enum class Vision { normal, protanopia, deuteranopia, tritanopia };
inline constexpr std::array<Vision, 4> ALL_VISIONS = {Vision::normal, Vision::protanopia,
                                                      Vision::deuteranopia, Vision::tritanopia};
const char* VisionName(Vision vision);

// Linear RGB (0..1) as seen with `vision`; clamped to 0..1.
host::Vec3 Simulate(const host::Vec3& linearRgb, Vision vision);
// OKLab (L about 0..1; a, b about -0.4..0.4) of a linear RGB colour.
host::Vec3 OkLab(const host::Vec3& linearRgb);
// Euclidean distance in OKLab; 0.02 is about the smallest step a person sees side by side.
float ColourDifference(const host::Vec3& linearA, const host::Vec3& linearB);

// A kind's silhouette from above at board size: a square grid of CELL world units per cell
// centred on the kind's centre in x-z, and the colour of the top-most surface in each covered
// cell. Items drop upright (the recipe's y up) and turn about y as they land, so a kind
// carries its views turned in ANGLE_STEPS; a flat kind standing on its edge is seen as that
// edge, as the player sees it.
struct TopView {
  static constexpr int32_t GRID = 128;
  static constexpr float CELL = 0.03f;  // world units: 3.84 units across, the largest kind fits
  static constexpr int32_t ANGLE_STEPS = 12;

  // Per turn, GRID * GRID cells, row-major by z, a bit each (64 to a word): set where the kind
  // covers the cell. A view made Unturned has the first alone until AddTurns.
  std::array<std::vector<uint64_t>, ANGLE_STEPS> masks;
  // The colours of the unturned view's covered cells, linear RGB.
  std::vector<host::Vec3> colours;

  // The kind's mesh scaled by its Scale, as the board shows it. Costs some milliseconds:
  // build one per kind and compare views.
  static TopView Of(const ItemTemplate& kind);
  // The view without its turns, for a twelfth of the cost: its colours, and enough to be the
  // first view of SilhouetteOverlap. For many kinds of which few pairs share colours, compare
  // colours first and turn only the views an overlap needs.
  static TopView Unturned(const ItemTemplate& kind);
  // Draws the turns of a view made Unturned from `kind` (nothing when it has them).
  void AddTurns(const ItemTemplate& kind);
  bool HasTurns() const { return !masks.back().empty(); }
  // The colours seen from above, each with its share of the covered area.
  struct Shade {
    host::Vec3 linear{0.0f};
    host::Vec3 okLab{0.0f};  // as seen with the vision asked for
    float share = 0.0f;      // 0..1
  };
  // Per vision (indexed by Vision), made with the view.
  std::array<std::vector<Shade>, ALL_VISIONS.size()> palettes;
};

struct Likeness {
  // Intersection over union of the two silhouettes, the second turned to fit best: 1 for the
  // same outline, 0 for none in common.
  float overlap = 0.0f;
  // OKLab distance of the two colourings: the mean distance each bit of one kind's visible
  // area moves to become the other's colours (an earth mover's distance over the palettes).
  // 0 for the same colours in the same shares; a single colour each: their distance.
  float colourDifference = 0.0f;

  // What tells two kinds apart at a glance, judged on the shipped kinds: outlines that share
  // less than about four fifths of their area (two round kinds of a tenth different size
  // still read as one), or colourings three side-by-side steps apart. Kinds that have
  // neither read as one another.
  static constexpr float MAX_OVERLAP = 0.78f;
  static constexpr float MIN_COLOUR_DIFFERENCE = 0.06f;

  bool LookAlike() const {
    return overlap >= MAX_OVERLAP && colourDifference < MIN_COLOUR_DIFFERENCE;
  }
};

Likeness Compare(const TopView& a, const TopView& b, Vision vision);
// The two halves of Compare: the overlap does not depend on the vision. The overlap turns the
// second view: it must have its turns.
float SilhouetteOverlap(const TopView& a, const TopView& b);
float ColourDifference(const TopView& a, const TopView& b, Vision vision);
// The measure of two kinds (builds both views: for many pairs, keep the views).
Likeness CompareKinds(const ItemTemplate& a, const ItemTemplate& b, Vision vision);

}  // namespace likeness
