/*
 * Checks how two item kinds are judged alike by their shape seen from above and by their colour,
 * for normal sight and for three kinds of colour blindness. Small helpers build one-part recipes,
 * CompareKinds turns a pair of them into an overlap and a colour difference, and LookAlike gives
 * the verdict. Later tests take the stages apart: the masks of a TopView, Simulate for the colours
 * a viewer sees, and OkLab with ColourDifference. The confusion-line colours serve both the pair
 * cases and the simulation cases, so changing one affects both.
 */
#include "core/ItemLikeness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/ItemTemplate.h"
#include "support/CaseNames.h"

namespace {

using host::Vec3;
using likeness::Vision;

ItemPart Sphere(const Vec3& colour) {
  return {.shape = ItemPart::Shape::sphere, .radius = 0.45f, .color = colour};
}
ItemPart Star(const Vec3& colour) {
  return {.shape = ItemPart::Shape::star,
          .points = 5,
          .outerRadius = 0.5f,
          .innerRadius = 0.2f,
          .depth = 0.2f,
          .color = colour};
}
// Three times as long as it is wide, so a turn about the vertical axis changes its outline from
// above; `turn` is in degrees.
ItemPart Bar(const Vec3& colour, float turn) {
  return {.shape = ItemPart::Shape::box,
          .size = Vec3(0.9f, 0.3f, 0.3f),
          .rotation = Vec3(0.0f, turn, 0.0f),
          .color = colour};
}

ItemTemplate Kind(std::vector<ItemPart> parts, float scale = 1.5f) {
  ItemTemplate kind;
  kind.Parts = std::move(parts);
  kind.Scale = scale;
  return kind;
}

// The two reds differ by at most 0.04 in a channel and stand for close colours; BLUE is the far
// one.
const Vec3 RED(0.86f, 0.12f, 0.14f);
const Vec3 TOMATO_RED(0.9f, 0.16f, 0.12f);
const Vec3 BLUE(0.1f, 0.25f, 0.85f);
// Pairs on a dichromat's confusion line: they differ by the direction the simulation drops
// (the null vector of its matrix), so they are one colour to that viewer and far apart to
// anyone else.
const Vec3 DEUTAN_RED(0.7f, 0.2407f, 0.2654f);  // GREEN + 0.5 * (1, -0.4187, 0.0308)
// Changing this colour means working out DEUTAN_RED again by the formula beside it, or the pair
// leaves the confusion line.
const Vec3 DEUTAN_GREEN(0.2f, 0.45f, 0.25f);
const Vec3 PROTAN_ROSE(0.7f, 0.2419f, 0.2988f);  // GREY + 0.4 * (1, -0.1453, -0.003)
// Equal channels make a neutral grey, which the simulation is expected to leave as it is;
// PROTAN_ROSE is derived from it.
const Vec3 GREY(0.3f);

struct PairCase {
  std::string name;
  ItemTemplate a;
  ItemTemplate b;
  Vision vision;
  bool lookAlike;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PairCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) {
  *os << c.name;
}

class LikenessPairTest : public ::testing::TestWithParam<PairCase> {};

// The verdict is compared both ways, so a measure that is too lenient fails as surely as one that
// is too strict. The message shows both numbers, which tells which of the two conditions went
// wrong.
TEST_P(LikenessPairTest, LookAlikeExactlyWhenShapeAndColourAreClose) {
  const PairCase& c = GetParam();
  const likeness::Likeness measure = likeness::CompareKinds(c.a, c.b, c.vision);
  EXPECT_EQ(measure.LookAlike(), c.lookAlike)
      << "overlap " << measure.overlap << ", colour difference " << measure.colourDifference;
}

// The confusion-line pairs come with controls: the same two recipes must stay distinct for normal
// sight, and the red and green also for tritanopia. A match therefore comes from the simulated
// vision and not from a generous colour limit.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LikenessPairTest,
    ::testing::Values(PairCase{"SameRecipeCloseColours", Kind({Sphere(RED)}),
                               Kind({Sphere(TOMATO_RED)}), Vision::normal, true},
                      PairCase{"SameRecipeFarColours", Kind({Sphere(RED)}), Kind({Sphere(BLUE)}),
                               Vision::normal, false},
                      PairCase{"SameColourTwoShapes", Kind({Sphere(RED)}), Kind({Star(RED)}),
                               Vision::normal, false},
                      PairCase{"SameColourSameShapeSmaller", Kind({Sphere(RED)}),
                               Kind({Sphere(RED)}, 0.9f), Vision::normal, false},
                      // Items turn as they settle: a bar turned a quarter is still the same bar.
                      PairCase{"SameBarTurned", Kind({Bar(BLUE, 0.0f)}), Kind({Bar(BLUE, 90.0f)}),
                               Vision::normal, true},
                      PairCase{"RedAndGreen", Kind({Sphere(DEUTAN_RED)}),
                               Kind({Sphere(DEUTAN_GREEN)}), Vision::normal, false},
                      PairCase{"RedAndGreenForDeuteranopia", Kind({Sphere(DEUTAN_RED)}),
                               Kind({Sphere(DEUTAN_GREEN)}), Vision::deuteranopia, true},
                      PairCase{"RedAndGreenForTritanopia", Kind({Sphere(DEUTAN_RED)}),
                               Kind({Sphere(DEUTAN_GREEN)}), Vision::tritanopia, false},
                      PairCase{"RoseAndGrey", Kind({Sphere(PROTAN_ROSE)}), Kind({Sphere(GREY)}),
                               Vision::normal, false},
                      PairCase{"RoseAndGreyForProtanopia", Kind({Sphere(PROTAN_ROSE)}),
                               Kind({Sphere(GREY)}), Vision::protanopia, true}),
    testing_support::CaseName());

// The stars differ only in colour, so a high overlap next to a clear colour difference shows that
// the two measures are independent.
TEST(Likeness, SameRecipeOverlapsWholly) {
  const likeness::Likeness measure =
      likeness::CompareKinds(Kind({Star(RED)}), Kind({Star(BLUE)}), Vision::normal);
  EXPECT_GT(measure.overlap, 0.97f);
  EXPECT_GT(measure.colourDifference, 0.2f);
}

// A view made without its turns and turned later is the view made whole: a caller comparing
// colours first gets the measure of CompareKinds.
TEST(Likeness, AViewTurnedLaterIsTheWholeView) {
  // At 30 degrees the bar lies along neither axis of the grid.
  const ItemTemplate bar = Kind({Bar(RED, 30.0f)});
  const likeness::TopView whole = likeness::TopView::Of(bar);
  likeness::TopView later = likeness::TopView::Unturned(bar);
  EXPECT_FALSE(later.HasTurns());
  // The first mask and the colours exist before any turns are added; only the remaining masks wait
  // for AddTurns.
  EXPECT_EQ(later.masks[0], whole.masks[0]);
  EXPECT_EQ(later.colours.size(), whole.colours.size());
  later.AddTurns(bar);
  ASSERT_TRUE(later.HasTurns());
  EXPECT_EQ(later.masks, whole.masks);
  const likeness::TopView star = likeness::TopView::Of(Kind({Star(RED)}));
  // Exact equality is right here, since both overlaps are worked out from equal masks.
  EXPECT_EQ(likeness::SilhouetteOverlap(star, later), likeness::SilhouetteOverlap(star, whole));
}

TEST(Likeness, TheViewIsFromAbove) {
  // A star standing in the x-y plane shows the camera its edge: 1 by 0.2, less its tips'
  // slant, not the 0.294 of its face.
  const float cellArea = likeness::TopView::CELL * likeness::TopView::CELL;
  // Counts one colour entry for each covered cell, so the number of entries times the area of a
  // cell is the area of the silhouette.
  auto area = [&](const ItemTemplate& kind) {
    return static_cast<float>(likeness::TopView::Of(kind).colours.size()) * cellArea;
  };
  EXPECT_LT(area(Kind({Star(RED)}, 1.0f)), 0.2f);
  // A quarter turn about the x axis brings the star's face round to the camera above.
  ItemPart lying = Star(RED);
  lying.rotation = Vec3(-90.0f, 0.0f, 0.0f);
  // Ten triangles of 0.5 * 0.5 * 0.2 * sin(36 degrees).
  EXPECT_NEAR(area(Kind({lying}, 1.0f)), 0.294f, 0.02f);
}

struct VisionCase {
  std::string name;
  Vision vision;
  Vec3 in;
  Vec3 want;
};

void PrintTo(const VisionCase& c, std::ostream* os) {
  *os << c.name;
}

class SimulateTest : public ::testing::TestWithParam<VisionCase> {};

TEST_P(SimulateTest, KnownColours) {
  const Vec3 seen = likeness::Simulate(GetParam().in, GetParam().vision);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], GetParam().want[i], 1e-4f) << i;
}

// Pure red and pure blue each exercise a single column of the simulation's matrix. The last two
// cases check the confusion pairs themselves: the green is changed by the simulation, so the red
// is compared with the simulated green, while the rose is compared with GREY directly.
INSTANTIATE_TEST_SUITE_P(
    Colours, SimulateTest,
    ::testing::Values(
        VisionCase{"WhiteStaysForProtanopia", Vision::protanopia, Vec3(1.0f), Vec3(1.0f)},
        VisionCase{"GreyStaysForDeuteranopia", Vision::deuteranopia, Vec3(0.5f), Vec3(0.5f)},
        VisionCase{"WhiteStaysForTritanopia", Vision::tritanopia, Vec3(1.0f), Vec3(1.0f)},
        VisionCase{"RedDarkensForProtanopia", Vision::protanopia, Vec3(1, 0, 0),
                   Vec3(0.152286f, 0.114503f, 0.0f)},
        VisionCase{"RedForDeuteranopia", Vision::deuteranopia, Vec3(1, 0, 0),
                   Vec3(0.367322f, 0.280085f, 0.0f)},
        VisionCase{"BlueForTritanopia", Vision::tritanopia, Vec3(0, 0, 1),
                   Vec3(0.0f, 0.147602f, 0.3039f)},
        VisionCase{"NormalKeepsRed", Vision::normal, Vec3(1, 0, 0), Vec3(1, 0, 0)},
        VisionCase{"DeuteranRedIsTheGreen", Vision::deuteranopia, DEUTAN_RED,
                   likeness::Simulate(DEUTAN_GREEN, Vision::deuteranopia)},
        VisionCase{"ProtanRoseIsTheGrey", Vision::protanopia, PROTAN_ROSE, GREY}),
    testing_support::CaseName());

// The x component is lightness; y and z are the colour axes, which must vanish for a neutral
// colour.
TEST(OkLab, WhiteAndBlackAreTheEndsOfLightness) {
  const Vec3 white = likeness::OkLab(Vec3(1.0f));
  EXPECT_NEAR(white.x, 1.0f, 1e-3f);
  EXPECT_NEAR(white.y, 0.0f, 1e-3f);
  EXPECT_NEAR(white.z, 0.0f, 1e-3f);
  EXPECT_NEAR(likeness::OkLab(Vec3(0.0f)).x, 0.0f, 1e-6f);
}

// The limit is relative to what normal sight sees of the same two colours, so the test does not
// depend on the absolute scale of ColourDifference.
TEST(Simulate, BlueAndGreenComeCloserForTritanopia) {
  const Vec3 blue(0.1f, 0.3f, 0.8f), green(0.1f, 0.5f, 0.3f);
  EXPECT_LT(likeness::ColourDifference(likeness::Simulate(blue, Vision::tritanopia),
                                       likeness::Simulate(green, Vision::tritanopia)),
            0.6f * likeness::ColourDifference(blue, green));
}

}  // namespace
