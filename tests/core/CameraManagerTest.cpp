// The camera fit: the aspect tables' bracketing rule, the field of view that keeps the
// horizontal view angle, the play area, the walls that follow it, and what the shipped tables
// give on the phone shapes the game targets (the play scene built for each screen size).
#include "core/CameraManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "core/Environment.h"
#include "host/Camera.h"
#include "host/Collider.h"
#include "host/Geometry.h"
#include "host/Screen.h"
#include "host/World.h"

namespace {

using Table = std::vector<CameraManager::AspectDistance>;

const Table THREE_ROWS = {{0.75f, -8.0f}, {0.5625f, -9.0f}, {0.4286f, -10.0f}};
const Table TWO_ROWS = {{0.75f, -8.0f}, {0.5f, -12.0f}};

struct ZCase {
  std::string name;
  const Table* table;
  float aspect;
  float z;
};

void PrintTo(const ZCase& c, std::ostream* os) {
  *os << c.name;
}

class ZForAspectTest : public ::testing::TestWithParam<ZCase> {};

TEST_P(ZForAspectTest, FollowsTheBracketingRule) {
  EXPECT_FLOAT_EQ(CameraManager::ZForAspect(*GetParam().table, GetParam().aspect), GetParam().z);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ZForAspectTest,
    ::testing::Values(ZCase{"FirstEntry", &THREE_ROWS, 0.75f, -8.0f},
                      ZCase{"MiddleEntry", &THREE_ROWS, 0.5625f, -9.0f},
                      ZCase{"LastEntry", &THREE_ROWS, 0.4286f, -10.0f},
                      ZCase{"BetweenTheFirstTwo", &THREE_ROWS, 0.65625f, -8.5f},
                      ZCase{"BetweenTheLastTwo", &THREE_ROWS, 0.49555f, -9.5f},
                      ZCase{"WiderThanTheFirst", &THREE_ROWS, 1.2f, -8.0f},
                      // Not the last entry: no pair brackets it, so the first pair is used.
                      ZCase{"NarrowerThanTheLast", &THREE_ROWS, 0.3f, -9.0f},
                      ZCase{"TwoRowsNarrower", &TWO_ROWS, 0.4f, -12.0f},
                      ZCase{"TwoRowsWider", &TWO_ROWS, 0.9f, -8.0f},
                      ZCase{"TwoRowsBetween", &TWO_ROWS, 0.625f, -10.0f}),
    [](const auto& p) { return p.param.name; });

TEST(CameraManagerFieldOfViewTest, KeepsTheHorizontalViewAngle) {
  // 2 × atan(tan(30°) / 0.5) = 2 × atan(1.1547) ≈ 98.21°.
  EXPECT_NEAR(CameraManager::FieldOfViewFor(60.0f, 0.5f), 98.2132f, 1e-3f);
  EXPECT_NEAR(CameraManager::FieldOfViewFor(60.0f, 1.0f), 60.0f, 1e-3f);
  for (float aspect : {0.4286f, 0.5f, 0.5625f, 0.75f, 1.7778f}) {
    const float vertical = CameraManager::FieldOfViewFor(46.0f, aspect);
    EXPECT_NEAR(host::Camera::VerticalToHorizontalFieldOfView(vertical, aspect), 46.0f, 1e-3f)
        << aspect;
  }
}

// A camera rig built by hand: the play area always takes in the world origin, wherever the
// board and its focus place are.
struct FocusCase {
  std::string name;
  host::Vec3 rig;
  host::Vec3 focus;
};

void PrintTo(const FocusCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayAreaTest : public testing_support::EngineTest,
                     public ::testing::WithParamInterface<FocusCase> {};

TEST_P(PlayAreaTest, AlwaysContainsTheOrigin) {
  auto& rig = host::CreateObject("Rig");
  rig.GetTransform().SetPosition(GetParam().rig);
  auto& cameraObject = host::CreateObject("Camera", &rig.GetTransform());
  cameraObject.GetTransform().SetLocalRotation(host::EulerDegrees(58.0f, 0.0f, 0.0f));
  auto& camera = cameraObject.AddComponent<host::Camera>();
  auto& focus = host::CreateObject("Focus");
  focus.GetTransform().SetPosition(GetParam().focus);
  CameraManager& manager =
      host::CreateObject("CameraManager").AddConfigured<CameraManager>([&](CameraManager& m) {
        m._Camera = &camera;
        m._CameraTransform = &cameraObject.GetTransform();
        m._CameraParentTransform = &rig.GetTransform();
        m._focusTargetTransform = &focus.GetTransform();
        m._sceneWidth = 46.0f;
        m.boundBorderOffsetX = 0.5f;
        m.boundBorderOffsetTop = 1.0f;
        m._aspects = THREE_ROWS;
        m._trippleModeAspects = THREE_ROWS;
      });

  const host::Bounds area = manager.AreaBound;
  EXPECT_TRUE(area.Contains(host::Vec3(0.0f)));
  EXPECT_TRUE(area.Contains(GetParam().focus));
  EXPECT_NEAR(area.Size().y, 0.0f, 1e-4f);  // a flat box on the ground
  EXPECT_FLOAT_EQ(manager.focusTargetDistance,
                  glm::distance(GetParam().rig, GetParam().focus));  // measured before the move
  EXPECT_FLOAT_EQ(rig.GetTransform().Position().z, -9.0f);           // 9:16: the middle row
  EXPECT_FLOAT_EQ(rig.GetTransform().Position().x, GetParam().rig.x);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PlayAreaTest,
    ::testing::Values(FocusCase{"AroundTheOrigin", {0.0f, 15.0f, -9.0f}, {0.0f, 0.0f, -2.0f}},
                      FocusCase{"FarAhead", {20.0f, 15.0f, 24.0f}, {20.0f, 0.0f, 31.0f}},
                      FocusCase{"BehindAndLeft", {-30.0f, 12.0f, -50.0f}, {-30.0f, 0.0f, -42.0f}}),
    [](const auto& p) { return p.param.name; });

// The play scene built on a screen of each shape, in both modes.
struct ShapeCase {
  std::string name;
  int width, height;
  GameMode mode;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

class CameraFitTest : public game_test::GameTest, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    host::Screen::SetSize(GetParam().width, GetParam().height);
    UseCatalogue({game_test::MakeLevel("Level 1", 2, 2)});
    OpenLevel(0, GetParam().mode);
    manager = CameraManager::Instance();
    ASSERT_NE(manager, nullptr);
  }

  float Aspect() const {
    return static_cast<float>(GetParam().width) / static_cast<float>(GetParam().height);
  }

  host::Transform& Object(const std::string& name) {
    host::SceneObject* object = engine->GetWorld().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object->GetTransform();
  }

  // Where the ray through a screen point meets the ground plane y = 0.
  host::Vec3 OnGround(const host::Vec2& screen) const {
    const host::Ray ray = PlayCamera().ScreenPointToRay(screen);
    const auto enter = host::Plane(host::Vec3(0, 1, 0), host::Vec3(0.0f)).Raycast(ray);
    EXPECT_TRUE(enter.has_value());
    return ray.GetPoint(enter.value_or(0.0f));
  }

  CameraManager* manager = nullptr;
};

TEST_P(CameraFitTest, TheRigAndTheFieldOfViewFollowTheTableOfTheMode) {
  const Table& table =
      GetParam().mode == GameMode::Normal ? manager->_aspects : manager->_trippleModeAspects;
  EXPECT_EQ(&manager->_getAspects(), &table);
  ASSERT_GE(table.size(), 2u);
  const float z = manager->_CameraParentTransform->Position().z;
  EXPECT_FLOAT_EQ(z, CameraManager::ZForAspect(table, Aspect()));
  for (const auto& row : table) {
    if (row.Aspect == Aspect()) {
      EXPECT_EQ(z, row.Z) << "an aspect equal to a row gives its Z";
    }
  }
  EXPECT_FLOAT_EQ(PlayCamera().FieldOfView(),
                  CameraManager::FieldOfViewFor(manager->_sceneWidth, Aspect()));
  EXPECT_NEAR(host::Camera::VerticalToHorizontalFieldOfView(PlayCamera().FieldOfView(), Aspect()),
              manager->_sceneWidth, 1e-3f);
  EXPECT_TRUE(manager->AreaBound.Contains(host::Vec3(0.0f)));
}

TEST_P(CameraFitTest, TheWallsStandOnThePlayAreasEdges) {
  const host::Bounds area = manager->AreaBound;
  const host::Transform& top = Object("TopWall");
  const host::Transform& right = Object("RightWall");
  const host::Transform& left = Object("LeftWall");
  EXPECT_FLOAT_EQ(top.Position().z, area.center.z + area.Size().z / 2.0f);
  EXPECT_FLOAT_EQ(right.Position().x, area.center.x + area.Size().x / 2.0f);
  EXPECT_FLOAT_EQ(left.Position().x, area.center.x - area.Size().x / 2.0f);
  // Only the coordinate across the edge moves.
  EXPECT_FLOAT_EQ(top.Position().x, 0.0f);
  EXPECT_FLOAT_EQ(right.Position().z, 0.0f);
  EXPECT_FLOAT_EQ(left.Position().z, 0.0f);
  EXPECT_FLOAT_EQ(left.Position().y, right.Position().y);
  EXPECT_FLOAT_EQ(top.Position().y, right.Position().y);
  // The boxes lie outside the edges: their inner faces are the edges.
  const auto inner = [this](const char* name) {
    return Object(name).GetObject().GetComponent<host::BoxCollider>()->Bounds();
  };
  EXPECT_NEAR(inner("TopWall").Min().z, area.Max().z, 1e-3f);
  EXPECT_NEAR(inner("RightWall").Min().x, area.Max().x, 1e-3f);
  EXPECT_NEAR(inner("LeftWall").Max().x, area.Min().x, 1e-3f);
}

// The board fills the width: the play area spans the screen at the focus place with its edges
// on screen (items there stay visible), and the board's ground reaches both bottom corners.
TEST_P(CameraFitTest, TheBoardFillsTheWidthOfTheScreen) {
  const float width = static_cast<float>(GetParam().width);
  const host::Bounds area = manager->AreaBound;
  const float focusZ = manager->_focusTargetTransform->Position().z;
  const host::Vec3 leftEdge = PlayCamera().WorldToScreenPoint({area.Min().x, 0.0f, focusZ});
  const host::Vec3 rightEdge = PlayCamera().WorldToScreenPoint({area.Max().x, 0.0f, focusZ});
  EXPECT_GE(leftEdge.x, 0.0f);
  EXPECT_LE(rightEdge.x, width);
  EXPECT_GE((rightEdge.x - leftEdge.x) / width, 0.85f);

  const host::Vec3 groundSize =
      Object("Board").GetObject().GetComponent<host::BoxCollider>()->Size();
  for (const host::Vec2 corner : {host::Vec2(0.0f, 0.0f), host::Vec2(width, 0.0f)}) {
    const host::Vec3 p = OnGround(corner);
    EXPECT_LE(std::abs(p.x), groundSize.x / 2.0f) << "corner x " << corner.x;
    EXPECT_LE(std::abs(p.z), groundSize.z / 2.0f) << "corner x " << corner.x;
  }

  // The hole or the bar is on screen, all of it.
  const char* part = GetParam().mode == GameMode::Normal ? "Hole" : "Slots";
  const host::Vec3 centre = PlayCamera().WorldToScreenPoint(Object(part).Position());
  EXPECT_GT(centre.x, 0.0f);
  EXPECT_LT(centre.x, width);
  EXPECT_GT(centre.y, 0.0f);
  EXPECT_LT(centre.y, static_cast<float>(GetParam().height));
}

// Items are dropped over the far two thirds of the play area; all of it must lie on the board,
// or the items dropped beyond the board's edge fall for ever and the level cannot be won.
TEST_P(CameraFitTest, TheDropRegionLiesOnTheBoard) {
  const host::Bounds area = manager->AreaBound;
  const host::Vec3 groundSize =
      Object("Board").GetObject().GetComponent<host::BoxCollider>()->Size();
  const host::Vec3 ground = Object("Board").Position();
  const float farZ = area.center.z + area.Size().z / 2.0f;
  const float nearZ = area.center.z - area.Size().z / 6.0f;
  EXPECT_LE(farZ, ground.z + groundSize.z / 2.0f);
  EXPECT_GE(nearZ, ground.z - groundSize.z / 2.0f);
  EXPECT_LE(area.Max().x, ground.x + groundSize.x / 2.0f);
  EXPECT_GE(area.Min().x, ground.x - groundSize.x / 2.0f);
}

TEST_P(CameraFitTest, ARefitMovesTheWallsWithThePlayArea) {
  int fits = 0;
  manager->OnReCheckAspect().Add([&fits] { ++fits; });
  const float topBefore = Object("TopWall").Position().z;
  manager->IsDebug = true;                                     // refit every frame
  host::Screen::SetSize(GetParam().height, GetParam().width);  // turned on its side
  Frames(2);

  EXPECT_GE(fits, 2);
  const host::Bounds area = manager->AreaBound;
  EXPECT_FLOAT_EQ(Object("TopWall").Position().z, area.center.z + area.Size().z / 2.0f);
  EXPECT_FLOAT_EQ(Object("RightWall").Position().x, area.center.x + area.Size().x / 2.0f);
  EXPECT_FLOAT_EQ(Object("LeftWall").Position().x, area.center.x - area.Size().x / 2.0f);
  EXPECT_NE(Object("TopWall").Position().z, topBefore);
  EXPECT_TRUE(area.Contains(host::Vec3(0.0f)));
}

INSTANTIATE_TEST_SUITE_P(
    Phones, CameraFitTest,
    ::testing::Values(ShapeCase{"NineBySixteenNormal", 1080, 1920, GameMode::Normal},
                      ShapeCase{"NineBySixteenTripple", 1080, 1920, GameMode::Tripple},
                      ShapeCase{"NineByEighteenNormal", 1080, 2160, GameMode::Normal},
                      ShapeCase{"NineByEighteenTripple", 1080, 2160, GameMode::Tripple},
                      ShapeCase{"NineByNineteenAndAHalfNormal", 1080, 2340, GameMode::Normal},
                      ShapeCase{"NineByNineteenAndAHalfTripple", 1080, 2340, GameMode::Tripple},
                      ShapeCase{"NineByTwentyNormal", 1080, 2400, GameMode::Normal},
                      ShapeCase{"NineByTwentyTripple", 1080, 2400, GameMode::Tripple},
                      ShapeCase{"NineByTwentyOneNormal", 1080, 2520, GameMode::Normal},
                      ShapeCase{"NineByTwentyOneTripple", 1080, 2520, GameMode::Tripple},
                      ShapeCase{"ThreeByFourNormal", 1440, 1920, GameMode::Normal},
                      ShapeCase{"ThreeByFourTripple", 1440, 1920, GameMode::Tripple}),
    [](const auto& p) { return p.param.name; });

}  // namespace
