#include "host/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Camera.h"
#include "host/Canvas.h"
#include "host/Engine.h"
#include "host/Screen.h"
#include "host/UI.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/TempDir.h"

namespace {

using host::Vec2;
using host::Vec3;
using testing_support::TempDir;

void ExpectNear(const Vec2& got, const Vec2& want, float tolerance = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
}

// A canvas authored at 1080 × 1920 on a 720 × 1280 screen (2/3 pixel per unit), with a
// counter panel and a rectangle nested in it that is turned and scaled.
class CanvasSpaceTest : public ::testing::Test {
 protected:
  CanvasSpaceTest()
      : engine_(
            host::EngineConfig{
                .dataDir = dir_.Path(), .seed = 1, .screenWidth = 720, .screenHeight = 1280},
            host::HeadlessBackends()) {
    auto& root = host::CreateObject("Canvas");
    canvas_ = &root.AddComponent<host::Canvas>();
    auto& panelObject = host::CreateObject("Panel", &root.GetTransform());
    panel_ = &panelObject.AddComponent<host::RectTransform>(
        host::RectTransformDef{.anchorMin = {0, 1},
                               .anchorMax = {0, 1},
                               .pivot = {0, 1},
                               .anchoredPosition = {40, -60},
                               .sizeDelta = {400, 200}});
    auto& turnedObject = host::CreateObject("Turned", &panelObject.GetTransform());
    turned_ = &turnedObject.AddComponent<host::RectTransform>(
        host::RectTransformDef{.sizeDelta = {120, 80}});
    turnedObject.GetTransform().SetLocalRotation(host::EulerDegrees(0, 0, 30));
    turnedObject.GetTransform().SetLocalScale(Vec3(1.5f));
    engine_.RunFrame(1.0f / 60.0f);
  }

  TempDir dir_;
  host::Engine engine_;
  host::Canvas* canvas_ = nullptr;
  host::RectTransform* panel_ = nullptr;
  host::RectTransform* turned_ = nullptr;
};

TEST_F(CanvasSpaceTest, AnchoredRectanglesLandWhereTheirAnchorsSay) {
  const float s = 720.0f / 1080.0f;
  const host::Rect r = panel_->ScreenRect();
  EXPECT_NEAR(r.x, 40 * s, 0.01f);
  EXPECT_NEAR(r.y, 1280 - 260 * s, 0.01f);
  EXPECT_NEAR(r.width, 400 * s, 0.01f);
  ExpectNear(turned_->GetTransform().Position(), panel_->TransformPoint({200, -100, 0}));
  // A turned rectangle's screen bounds enclose its turned corners.
  const host::Rect bounds = turned_->ScreenRect();
  for (const Vec3& corner : turned_->WorldCorners()) {
    EXPECT_GE(corner.x, bounds.x - 0.01f);
    EXPECT_LE(corner.x, bounds.x + bounds.width + 0.01f);
  }
}

TEST_F(CanvasSpaceTest, ScreenPointsGoIntoARectangleAndComeBackOut) {
  for (const Vec2 screen : {Vec2(0, 0), Vec2(360, 640), Vec2(100, 1200), Vec2(719, 3)}) {
    for (const host::RectTransform* rect : {&canvas_->GetRectTransform(), panel_, turned_}) {
      const auto local = host::UI::ScreenPointToLocalPointInRectangle(*rect, screen, nullptr);
      ASSERT_TRUE(local.has_value());
      ExpectNear(rect->TransformPoint({*local, 0}), screen);
    }
  }
  // The canvas's own local point of the screen centre is its origin.
  ExpectNear(*host::UI::ScreenPointToLocalPointInRectangle(canvas_->GetRectTransform(), {360, 640}),
             {0, 0});
  EXPECT_TRUE(host::UI::RectangleContainsScreenPoint(*turned_, turned_->GetTransform().Position()));
  EXPECT_FALSE(host::UI::RectangleContainsScreenPoint(*panel_, {700, 640}));
}

// The flight of a coin or a star to a counter: a world point seen by the play camera becomes a
// point of the canvas, where a sprite placed there covers the same pixel.
TEST_F(CanvasSpaceTest, AWorldPointSeenByTheCameraBecomesACanvasPointOverTheSamePixel) {
  auto& cameraObject = host::CreateObject("Play camera");
  cameraObject.GetTransform().SetPositionAndRotation({0, 14, -10}, host::EulerDegrees(55, 0, 0));
  const auto& camera = cameraObject.AddComponent<host::Camera>(host::CameraDef{.fieldOfView = 50});
  auto& coin =
      host::CreateObject("Coin", &panel_->GetTransform())
          .AddComponent<host::RectTransform>(host::RectTransformDef{.sizeDelta = {64, 64}});

  for (const Vec3 world : {Vec3(0, 0, 0), Vec3(2, 0.5f, 3), Vec3(-3, 0, -1)}) {
    const Vec2 screen = host::UI::WorldToScreenPoint(&camera, world);
    const auto local =
        host::UI::ScreenPointToLocalPointInRectangle(canvas_->GetRectTransform(), screen, nullptr);
    ASSERT_TRUE(local.has_value());
    const Vec3 uiWorld = canvas_->GetRectTransform().TransformPoint({*local, 0});
    coin.GetTransform().SetPosition(uiWorld);
    ExpectNear(coin.ScreenRect().Center(), screen);
    ExpectNear(coin.ScreenRect().Center(), Vec2(camera.WorldToScreenPoint(world)));
  }
}

TEST_F(CanvasSpaceTest, AnchorPivotAndSizeChangesKeepTheAnchoredPosition) {
  panel_->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  ExpectNear(panel_->AnchoredPosition(), {40, -60}, 1e-3f);
  ExpectNear(panel_->GetTransform().LocalPosition(), {40, -60}, 1e-3f);  // from the centre now
  panel_->SetPivot({0.5f, 0.5f});
  ExpectNear(panel_->AnchoredPosition(), {40, -60}, 1e-3f);
  panel_->SetSize({500, 300});
  EXPECT_FLOAT_EQ(panel_->LocalRect().width, 500.0f);
  EXPECT_FLOAT_EQ(panel_->LocalRect().y, -150.0f);
  panel_->SetAnchoredPosition({0, 200});
  ExpectNear(panel_->ScreenRect().Center(), {360, 640 + 200 * 720.0f / 1080.0f});
}

TEST_F(CanvasSpaceTest, MovingTheTransformMovesTheAnchoredPosition) {
  panel_->GetTransform().SetPosition({360, 640, 0});  // the screen centre
  // The reference point is the canvas's top-left corner: 540 units left of and 960 above it.
  ExpectNear(panel_->AnchoredPosition(), {540, -960}, 1e-2f);
}

}  // namespace
