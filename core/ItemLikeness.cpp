/*
 * Each recipe's mesh is drawn from above into a bit grid, and the colours on top are gathered into
 * one palette per kind of vision. Two views are then compared twice over: by the overlap of their
 * bit grids, trying each turn of the second view, and by the cost of moving one palette's area
 * onto the other's colours. The unturned drawing is separate from the turned ones because colours
 * need only the first, while an overlap needs the turns of its second view. Grids and palettes
 * stay in the TopView, so one view can serve many comparisons.
 */
#include "core/ItemLikeness.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/ItemTemplate.h"
#include "host/Check.h"
#include "host/Mesh.h"

namespace likeness {
namespace {

using host::Vec3;

// Dichromacy at full severity, applied to linear RGB: Machado, Oliveira and Fernandes, "A
// Physiologically-based Model for Simulation of Color Vision Deficiency", IEEE TVCG 15(6),
// 2009, table of severity 1.0. Each row sums to 1, so greys stay grey.
constexpr float PROTANOPIA[3][3] = {{0.152286f, 1.052583f, -0.204868f},
                                    {0.114503f, 0.786281f, 0.099216f},
                                    {-0.003882f, -0.048116f, 1.051998f}};
constexpr float DEUTERANOPIA[3][3] = {{0.367322f, 0.860646f, -0.227968f},
                                      {0.280085f, 0.672501f, 0.047413f},
                                      {-0.011820f, 0.042940f, 0.968881f}};
constexpr float TRITANOPIA[3][3] = {{1.255528f, -0.076749f, -0.178779f},
                                    {-0.078411f, 0.930809f, 0.147602f},
                                    {0.004733f, 0.691367f, 0.303900f}};

Vec3 Apply(const float (&m)[3][3], const Vec3& c) {
  return Vec3(m[0][0] * c.x + m[0][1] * c.y + m[0][2] * c.z,
              m[1][0] * c.x + m[1][1] * c.y + m[1][2] * c.z,
              m[2][0] * c.x + m[2][1] * c.y + m[2][2] * c.z);
}

constexpr int32_t GRID = TopView::GRID;

// One view of `mesh` turned by `angle` radians about y, centred on its x-z bounds: each
// triangle filled at the cell centres it covers, the highest surface winning a cell.
void Rasterize(const host::Mesh& mesh, float scale, float angle, std::vector<uint64_t>& bits,
               std::vector<Vec3>* colours) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  std::vector<Vec3> points(mesh.positions.size());
  // Reversed infinities, so the first point sets all four bounds.
  float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec3 p = mesh.positions[i] * scale;
    points[i] = Vec3(c * p.x + s * p.z, p.y, -s * p.x + c * p.z);
    minX = std::min(minX, points[i].x);
    maxX = std::max(maxX, points[i].x);
    minZ = std::min(minZ, points[i].z);
    maxZ = std::max(maxZ, points[i].z);
  }
  // World to cell units, the bounds' centre on the grid's.
  const float midX = 0.5f * (minX + maxX);
  const float midZ = 0.5f * (minZ + maxZ);
  for (Vec3& p : points) {
    // A point 0.3 units right of the middle lands at 0.3 / 0.03 + 64 = 74. Height keeps its world
    // units, since it is only compared with other heights.
    p.x = (p.x - midX) / TopView::CELL + 0.5f * GRID;
    p.z = (p.z - midZ) / TopView::CELL + 0.5f * GRID;
  }

  std::vector<uint8_t> mask(static_cast<size_t>(GRID) * GRID, 0);
  // Starts below any surface, so the first triangle over a cell wins it even at negative height.
  std::vector<float> height(colours != nullptr ? mask.size() : 0, -INFINITY);
  std::vector<Vec3> top(colours != nullptr ? mask.size() : 0);
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
    const Vec3& a = points[i0];
    const Vec3& b = points[i1];
    const Vec3& d = points[i2];
    // Twice the signed area seen from above. The sign depends on the winding, and both signs are
    // filled, so undersides are drawn too and height decides what shows.
    const float area = (b.x - a.x) * (d.z - a.z) - (d.x - a.x) * (b.z - a.z);
    if (std::abs(area) < 1e-9f) continue;  // seen edge-on from above
    // The cell range is cut to the grid; a triangle wholly outside gets an empty range and draws
    // nothing.
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(std::min({a.x, b.x, d.x}))));
    const int32_t x1 =
        std::min(GRID - 1, static_cast<int32_t>(std::ceil(std::max({a.x, b.x, d.x}))));
    const int32_t z0 = std::max(0, static_cast<int32_t>(std::floor(std::min({a.z, b.z, d.z}))));
    const int32_t z1 =
        std::min(GRID - 1, static_cast<int32_t>(std::ceil(std::max({a.z, b.z, d.z}))));
    // One flat colour per triangle, taken from its first vertex. Blending the corners would fill
    // the palette with in-between colours and defeat the exact match in PaletteOf.
    const Vec3 colour = mesh.colors.empty() ? Vec3(1.0f) : Vec3(mesh.colors[i0]);
    for (int32_t z = z0; z <= z1; ++z) {
      for (int32_t x = x0; x <= x1; ++x) {
        const float px = x + 0.5f, pz = z + 0.5f;
        // Barycentric weights; a cell centre on an edge belongs to either side. The signs of
        // the numerators reject a cell before the divisions: most of the bounds lie outside.
        const float n1 = (px - a.x) * (d.z - a.z) - (d.x - a.x) * (pz - a.z);
        const float n2 = (b.x - a.x) * (pz - a.z) - (px - a.x) * (b.z - a.z);
        if (area > 0.0f ? (n1 < 0.0f || n2 < 0.0f) : (n1 > 0.0f || n2 > 0.0f)) continue;
        const float w1 = n1 / area;
        const float w2 = n2 / area;
        const float w0 = 1.0f - w1 - w2;
        // The numerators cover two edges only; w0 tests the third.
        if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
        const size_t cell = static_cast<size_t>(z) * GRID + x;
        mask[cell] = 1;
        if (colours == nullptr) continue;  // the outline alone
        const float y = w0 * a.y + w1 * b.y + w2 * d.y;
        // On equal heights the earlier triangle keeps the cell.
        if (y > height[cell]) {
          height[cell] = y;
          top[cell] = colour;
        }
      }
    }
  }
  // 128 * 128 cells make 256 words. Cell 130 (z 1, x 2) is bit 2 of word 2.
  bits.assign(mask.size() / 64, 0);
  for (size_t cell = 0; cell < mask.size(); ++cell) {
    if (mask[cell] != 0) bits[cell / 64] |= uint64_t{1} << (cell % 64);
  }
  if (colours == nullptr) return;
  colours->clear();
  for (size_t cell = 0; cell < mask.size(); ++cell) {
    // Bare cells are left out, so shares are of the covered area and not of the grid.
    if (mask[cell] != 0) colours->push_back(top[cell]);
  }
}

// The colours of `colours`, each with its share of them, as seen with `vision`.
std::vector<TopView::Shade> PaletteOf(const std::vector<Vec3>& colours, Vision vision) {
  using Shade = TopView::Shade;
  std::vector<Shade> palette;
  for (const Vec3& colour : colours) {
    // Exact comparison is enough because the rasterizer copies triangle colours unchanged.
    const auto same = std::find_if(palette.begin(), palette.end(),
                                   [&](const Shade& shade) { return shade.linear == colour; });
    if (same != palette.end()) {
      same->share += 1.0f;
    } else {
      palette.push_back({.linear = colour, .share = 1.0f});
    }
  }
  for (Shade& shade : palette) {
    // Until here share is a count: 1000 cells of 4000 become 0.25. Without colours the palette is
    // empty and nothing is divided.
    shade.share /= static_cast<float>(colours.size());
    // Colours are merged before the simulation, so two that look the same to this vision stay
    // separate entries; the distance between them is then 0 and adds no cost.
    shade.okLab = OkLab(Simulate(shade.linear, vision));
  }
  return palette;
}

// Intersection over union by counting bits: 300 shared cells of 400 covered by either give 0.75.
// Both grids must have the same number of words, as b is indexed by a's size.
float Overlap(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  int64_t both = 0, either = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    both += std::popcount(a[i] & b[i]);
    either += std::popcount(a[i] | b[i]);
  }
  return either == 0 ? 0.0f : static_cast<float>(both) / static_cast<float>(either);
}

}  // namespace

const char* VisionName(Vision vision) {
  switch (vision) {
    case Vision::normal:
      return "normal vision";
    case Vision::protanopia:
      return "protanopia";
    case Vision::deuteranopia:
      return "deuteranopia";
    case Vision::tritanopia:
      return "tritanopia";
  }
  return "?";
}

Vec3 Simulate(const Vec3& linearRgb, Vision vision) {
  Vec3 seen = linearRgb;
  switch (vision) {
    case Vision::normal:
      break;
    case Vision::protanopia:
      seen = Apply(PROTANOPIA, linearRgb);
      break;
    case Vision::deuteranopia:
      seen = Apply(DEUTERANOPIA, linearRgb);
      break;
    case Vision::tritanopia:
      seen = Apply(TRITANOPIA, linearRgb);
      break;
  }
  // The matrices can leave the range: pure red under tritanopia gets a red of 1.2555, which
  // becomes 1.
  return glm::clamp(seen, Vec3(0.0f), Vec3(1.0f));
}

// Ottosson, "A perceptual color space for image processing" (2020): linear sRGB to LMS, a cube
// root, then to Lab.
Vec3 OkLab(const Vec3& rgb) {
  // Each row of weights sums to about 1, so white gives 1 in all three and ends near L 1, a 0, b
  // 0.
  const float l = std::cbrt(0.4122214708f * rgb.x + 0.5363325363f * rgb.y + 0.0514459929f * rgb.z);
  const float m = std::cbrt(0.2119034982f * rgb.x + 0.6806995451f * rgb.y + 0.1073969566f * rgb.z);
  const float s = std::cbrt(0.0883024619f * rgb.x + 0.2817188376f * rgb.y + 0.6299787005f * rgb.z);
  return Vec3(0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
              1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
              0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s);
}

float ColourDifference(const Vec3& linearA, const Vec3& linearB) {
  return glm::length(OkLab(linearA) - OkLab(linearB));
}

namespace {

float TurnAngle(int32_t step) {
  // Twelve steps of 30 degrees: step 3 is a quarter turn.
  return 2.0f * host::PI * static_cast<float>(step) / TopView::ANGLE_STEPS;
}

// Fills the first mask, the colours and all four palettes. The other masks stay empty, which is
// how HasTurns tells such a view apart.
TopView UnturnedOf(const host::Mesh& mesh, float scale) {
  TopView view;
  Rasterize(mesh, scale, TurnAngle(0), view.masks[0], &view.colours);
  for (Vision vision : ALL_VISIONS) {
    view.palettes[static_cast<size_t>(vision)] = PaletteOf(view.colours, vision);
  }
  return view;
}

void RasterizeTurns(const host::Mesh& mesh, float scale, TopView& view) {
  // Starts at 1 because the unturned mask is already drawn. Passing no colour list skips the
  // height work, as palettes come from the unturned view alone.
  for (int32_t step = 1; step < TopView::ANGLE_STEPS; ++step) {
    Rasterize(mesh, scale, TurnAngle(step), view.masks[step], nullptr);
  }
}

}  // namespace

TopView TopView::Of(const ItemTemplate& kind) {
  const host::Mesh mesh = kind.BuildMesh();
  TopView view = UnturnedOf(mesh, kind.Scale);
  RasterizeTurns(mesh, kind.Scale, view);
  return view;
}

TopView TopView::Unturned(const ItemTemplate& kind) {
  return UnturnedOf(kind.BuildMesh(), kind.Scale);
}

void TopView::AddTurns(const ItemTemplate& kind) {
  // `kind` must be the one the view was made from; nothing here checks it, and another would mix
  // two outlines in one view.
  if (!HasTurns()) RasterizeTurns(kind.BuildMesh(), kind.Scale, *this);
}

namespace {

// The cost of turning one colouring into the other: area moved times the OKLab distance it
// moves, the nearest colours matched first (a greedy transport, close to the least cost for
// the handful of colours a kind has).
float Transport(const std::vector<TopView::Shade>& from, const std::vector<TopView::Shade>& to) {
  struct Route {
    float distance;
    size_t i, j;
  };
  std::vector<Route> routes;
  routes.reserve(from.size() * to.size());
  for (size_t i = 0; i < from.size(); ++i) {
    for (size_t j = 0; j < to.size(); ++j) {
      routes.push_back({glm::length(from[i].okLab - to[j].okLab), i, j});
    }
  }
  std::sort(routes.begin(), routes.end(),
            [](const Route& x, const Route& y) { return x.distance < y.distance; });
  // Area still to be given away and still to be filled; each side starts at a total of about 1.
  std::vector<float> left(from.size()), wanted(to.size());
  for (size_t i = 0; i < from.size(); ++i) left[i] = from[i].share;
  for (size_t j = 0; j < to.size(); ++j) wanted[j] = to[j].share;
  float cost = 0.0f;
  for (const Route& route : routes) {
    // From half red, half blue to all red: red to red moves 0.5 at distance 0, then blue to red
    // moves 0.5 at their distance d, so the cost is 0.5 d.
    const float moved = std::min(left[route.i], wanted[route.j]);
    if (moved <= 0.0f) continue;
    cost += moved * route.distance;
    left[route.i] -= moved;
    wanted[route.j] -= moved;
  }
  return cost;
}

}  // namespace

float SilhouetteOverlap(const TopView& a, const TopView& b) {
  // Without this check, the empty masks of an unturned b would be indexed by a's size in Overlap.
  // A failed check reports no overlap.
  if (!PLUMVALE_CHECK(b.HasTurns(), "the second view of an overlap needs its turns")) return 0.0f;
  float best = 0.0f;
  // Only b turns: what counts is the angle between the two, so a's first mask against b's twelve
  // tries them all in 30 degree steps.
  for (const std::vector<uint64_t>& turned : b.masks)
    best = std::max(best, Overlap(a.masks[0], turned));
  return best;
}

float ColourDifference(const TopView& a, const TopView& b, Vision vision) {
  const std::vector<TopView::Shade>& first = a.palettes[static_cast<size_t>(vision)];
  const std::vector<TopView::Shade>& second = b.palettes[static_cast<size_t>(vision)];
  // A view that covers no cell has no colours to compare. The 0 does not make it a look-alike,
  // since its overlap is 0 too.
  if (first.empty() || second.empty()) return 0.0f;
  return Transport(first, second);
}

Likeness Compare(const TopView& a, const TopView& b, Vision vision) {
  // Computes the overlap anew on each call; to judge one pair under several visions, call
  // SilhouetteOverlap once and ColourDifference per vision.
  return {.overlap = SilhouetteOverlap(a, b), .colourDifference = ColourDifference(a, b, vision)};
}

Likeness CompareKinds(const ItemTemplate& a, const ItemTemplate& b, Vision vision) {
  return Compare(TopView::Of(a), TopView::Of(b), vision);
}

}  // namespace likeness
