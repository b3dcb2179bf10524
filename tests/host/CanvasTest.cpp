/*
 * Checks how a canvas turns screen pixels into canvas units and where rectangles anchored inside
 * it land on the screen. Each test starts a headless engine before it creates objects; the layout
 * tests then hang rectangles under a canvas, run a frame and compare the screen rectangles with
 * values worked out by hand. Screen y grows upwards, so a rectangle's x and y are its lower left
 * corner. The last test covers the order in which several canvases are drawn.
 */
#include "host/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "host/Engine.h"
#include "host/RectTransform.h"
#include "host/Screen.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/TempDir.h"

namespace {

using host::Rect;
using host::Vec2;
using testing_support::TempDir;

void ExpectRectNear(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  EXPECT_NEAR(got.width, want.width, 0.01f);
  EXPECT_NEAR(got.height, want.height, 0.01f);
}

struct ScaleCase {
  std::string name;
  int width;  // screen pixels
  int height;
  float match;
  float scale;  // pixels per canvas unit
  // GoogleTest finds this through argument-dependent lookup and prints the case's name in a
  // failure; without it the struct would show as raw bytes.
  friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

class CanvasScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// The layout is authored at 1080 × 1920; a corner badge and a stretched panel keep their places
// relative to the screen edges, scaled by the canvas.
TEST_P(CanvasScaleTest, TheReferenceLayoutScalesToTheScreen) {
  const ScaleCase& c = GetParam();
  // Declared before the engine and so destroyed after it: the data directory is still there while
  // the engine shuts down.
  TempDir dir;
  host::Engine engine(
      host::EngineConfig{
          .dataDir = dir.Path(), .seed = 1, .screenWidth = c.width, .screenHeight = c.height},
      host::HeadlessBackends());
  auto& root = host::CreateObject("Canvas");
  auto& canvas = root.AddComponent<host::Canvas>(host::CanvasDef{.matchWidthOrHeight = c.match});
  // Anchors and pivot all sit at the top right, so the offset runs from the canvas corner to the
  // badge's own corner. On 540 x 960 at scale 0.5 the left edge is 540 - (20 + 200) * 0.5 = 430
  // and the bottom is 960 - (30 + 100) * 0.5 = 895.
  auto& badge =
      host::CreateObject("Badge", &root.GetTransform())
          .AddComponent<host::RectTransform>(host::RectTransformDef{.anchorMin = {1, 1},
                                                                    .anchorMax = {1, 1},
                                                                    .pivot = {1, 1},
                                                                    .anchoredPosition = {-20, -30},
                                                                    .sizeDelta = {200, 100}});
  // The anchors span the whole canvas, so sizeDelta is added to the canvas size: -40 takes 40
  // units off each axis, 20 at each edge.
  auto& panel = host::CreateObject("Panel", &root.GetTransform())
                    .AddComponent<host::RectTransform>(host::RectTransformDef{
                        .anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -40}});
  engine.RunFrame(1.0f / 60.0f);

  const float s = c.scale;
  const float w = static_cast<float>(c.width);
  const float h = static_cast<float>(c.height);
  EXPECT_NEAR(canvas.ScaleFactor(), s, 1e-4f);
  EXPECT_NEAR(canvas.Size().x, w / s, 0.01f);
  EXPECT_NEAR(canvas.Size().y, h / s, 0.01f);
  ExpectRectNear(canvas.GetRectTransform().ScreenRect(), Rect{0, 0, w, h});
  ExpectRectNear(badge.ScreenRect(), Rect{w - 220 * s, h - 130 * s, 200 * s, 100 * s});
  ExpectRectNear(panel.ScreenRect(), Rect{20 * s, 20 * s, w - 40 * s, h - 40 * s});
  EXPECT_NEAR(badge.AnchoredPosition().x, -20.0f, 1e-3f);
  EXPECT_NEAR(badge.AnchoredPosition().y, -30.0f, 1e-3f);
}

// The expected scale is (width / 1080)^(1 - match) * (height / 1920)^match. At 0.5 the tall phone
// gives sqrt(1 * 1.25), and 2160 x 960 gives sqrt(2 * 0.5) = 1, where a plain average would give
// 1.25. The case names become parts of test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(ScaleCase{"Reference", 1080, 1920, 0.0f, 1.0f},
                      ScaleCase{"HalfSizeByWidth", 540, 960, 0.0f, 0.5f},
                      ScaleCase{"TallPhoneByWidth", 1080, 2400, 0.0f, 1.0f},
                      ScaleCase{"TallPhoneByHeight", 1080, 2400, 1.0f, 1.25f},
                      ScaleCase{"TallPhoneBlended", 1080, 2400, 0.5f, std::sqrt(1.25f)},
                      ScaleCase{"TabletByWidth", 1536, 2048, 0.0f, 1536.0f / 1080.0f},
                      ScaleCase{"TabletByHeight", 1536, 2048, 1.0f, 2048.0f / 1920.0f},
                      ScaleCase{"WideAndShortCancelOut", 2160, 960, 0.5f, 1.0f},
                      ScaleCase{"LandscapeByHeight", 1920, 1080, 1.0f, 0.5625f}),
    [](const auto& p) { return p.param.name; });

// An expanding canvas fits the whole 1080 x 1920 layout on every screen, turned on a wide one,
// and grows past it the other way.
struct ExpandCase {
  std::string name;
  Vec2 screen;
  float scale;  // pixels per canvas unit
  Vec2 size;    // canvas units across the screen
};

class CanvasExpandTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(CanvasExpandTest, TheWholeReferenceFitsAndTheCanvasGrowsTheOtherWay) {
  const ExpandCase& c = GetParam();
  TempDir dir;
  host::Engine engine(host::EngineConfig{.dataDir = dir.Path(),
                                         .seed = 1,
                                         .screenWidth = static_cast<int>(c.screen.x),
                                         .screenHeight = static_cast<int>(c.screen.y)},
                      host::HeadlessBackends());
  // No frame runs in this test: scale and size must be right as soon as the component is added.
  auto& canvas =
      host::CreateObject("Canvas").AddComponent<host::Canvas>(host::CanvasDef{.expand = true});
  EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
  EXPECT_NEAR(canvas.Size().x, c.size.x, 0.5f);
  EXPECT_NEAR(canvas.Size().y, c.size.y, 0.5f);
}

// The scale is the smaller of the two ratios, taken against 1920 x 1080 on a wide screen. For 1000
// x 600 they are 0.52083 and 0.55556, so the width decides and the height becomes 600 / 0.52083 =
// 1152 units.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasExpandTest,
    ::testing::Values(ExpandCase{"Reference", {1080, 1920}, 1.0f, {1080, 1920}},
                      ExpandCase{"NineByTwentyOne", {1080, 2520}, 1.0f, {1080, 2520}},
                      ExpandCase{"ThreeByFour", {768, 1024}, 0.53333f, {1440, 1920}},
                      ExpandCase{"TwiceTheReference", {2160, 3840}, 2.0f, {1080, 1920}},
                      ExpandCase{"WideSixteenByNine", {1600, 900}, 0.83333f, {1920, 1080}},
                      ExpandCase{"WideWindow", {1000, 600}, 0.52083f, {1920, 1152}}),
    [](const ::testing::TestParamInfo<ExpandCase>& p) { return p.param.name; });

TEST(CanvasTest, AResizedScreenKeepsAnchoredPositionsAndMovesTheRectangles) {
  TempDir dir;
  host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends());
  auto& root = host::CreateObject("Canvas");
  root.AddComponent<host::Canvas>();
  auto& topBar =
      host::CreateObject("Top bar", &root.GetTransform())
          .AddComponent<host::RectTransform>(host::RectTransformDef{
              .anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 150}});
  // A child of the bar, so its anchor is the middle of the bar's right edge. The bar spans y 1770
  // to 1920, middle 1845; the 100 x 100 counter is centred on (1080 - 100, 1845), which puts its
  // lower left corner at (930, 1795).
  auto& counter =
      host::CreateObject("Counter", &topBar.GetTransform())
          .AddComponent<host::RectTransform>(host::RectTransformDef{
              .anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .anchoredPosition = {-100, 0}});
  engine.RunFrame(1.0f / 60.0f);
  ExpectRectNear(counter.ScreenRect(), Rect{930, 1795, 100, 100});

  host::Screen::SetSize(1080, 2400);  // a taller phone: the bar stays at the top edge
  // The rectangles are read after a frame has run at the new size. The scale stays 1, so the 480
  // extra pixels lift both rectangles by 480.
  engine.RunFrame(1.0f / 60.0f);
  ExpectRectNear(topBar.ScreenRect(), Rect{0, 2250, 1080, 150});
  ExpectRectNear(counter.ScreenRect(), Rect{930, 2275, 100, 100});
  // The world position of the counter (read straight from its Transform) followed too.
  EXPECT_NEAR(counter.GetTransform().Position().y, 2325.0f, 0.01f);
  EXPECT_NEAR(counter.AnchoredPosition().x, -100.0f, 1e-3f);
}

TEST(CanvasTest, HigherSortOrdersDrawLaterAndTiesKeepCreationOrder) {
  TempDir dir;
  host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends());
  auto& popup =
      host::CreateObject("Popup").AddComponent<host::Canvas>(host::CanvasDef{.sortOrder = 5});
  auto& hud = host::CreateObject("Hud").AddComponent<host::Canvas>();
  auto& menu = host::CreateObject("Menu").AddComponent<host::Canvas>();
  // Hud and Menu share the default order, so Hud, made first, is drawn first; Popup was made
  // before both but its 5 puts it last.
  EXPECT_EQ(host::Canvas::InDrawOrder(), (std::vector<host::Canvas*>{&hud, &menu, &popup}));
  // The change shows in the next query, with no frame in between.
  hud.SetSortOrder(10);
  EXPECT_EQ(host::Canvas::InDrawOrder(), (std::vector<host::Canvas*>{&menu, &popup, &hud}));
}

}  // namespace
