// The camera fit: the aspect tables' bracketing rule, the field of view that keeps the
// horizontal view angle, the play area, the walls that follow it, and what the shipped tables
// give on the screens the game meets (the play scene built for each size): every phone shape a
// row names and landscape windows, fitted again whenever the size changes, with the items the
// walls move over brought back inside.
#include "core/CameraManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "core/Environment.h"
#include "core/GamePlay.h"
#include "host/Camera.h"
#include "host/Collider.h"
#include "host/Geometry.h"
#include "host/MeshRenderer.h"
#include "host/Rect.h"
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

// The play scene built on a screen of each shape, in both modes: each phone that a row of the
// aspect tables names, and windows wider than every row (a desktop's landscape window).
constexpr int LANDSCAPE = -1;

struct ShapeCase {
  std::string name;
  int width, height;
  GameMode mode;
  int row;  // the row of the mode's table that this screen names, or LANDSCAPE
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<ShapeCase> Shapes() {
  struct Screen {
    const char* name;
    int width, height, row;
  };
  const Screen screens[] = {
      {"ThreeByFour", 1440, 1920, 0},        {"NineBySixteen", 1080, 1920, 1},
      {"NineByEighteen", 1080, 2160, 2},     {"NineByNineteenAndAHalf", 1080, 2340, 3},
      {"NineByTwenty", 1080, 2400, 4},       {"NineByTwentyOne", 1080, 2520, 5},
      {"FiveByThree", 1000, 600, LANDSCAPE}, {"SixteenByNine", 1600, 900, LANDSCAPE}};
  std::vector<ShapeCase> cases;
  for (const Screen& s : screens) {
    for (const GameMode mode : {GameMode::Normal, GameMode::Tripple}) {
      cases.push_back({std::string(s.name) + (mode == GameMode::Normal ? "Normal" : "Tripple"),
                       s.width, s.height, mode, s.row});
    }
  }
  return cases;
}

// The top of an item resting on the board, of the larger kinds (world units above the ground):
// what must show of an item lying against a wall.
constexpr float ITEM_TOP = 1.5f;
// The top of the screen kept free of the board for the play screen's counters and buttons
// (fraction of the screen's height).
constexpr float HUD_BAND = 0.11f;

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
  bool Landscape() const { return GetParam().row == LANDSCAPE; }
  const Table& TableOfTheMode() const {
    return GetParam().mode == GameMode::Normal ? manager->_aspects : manager->_trippleModeAspects;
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

  // The screen rectangle (pixels) around a world box, all of which lies in front of the camera.
  static host::Rect OnScreen(const host::Vec3& lo, const host::Vec3& hi) {
    host::Vec2 min(1e9f), max(-1e9f);
    for (int c = 0; c < 8; ++c) {
      const host::Vec3 corner(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z);
      const host::Vec3 p = PlayCamera().WorldToScreenPoint(corner);
      EXPECT_GT(p.z, 0.0f) << "behind the camera";
      min = glm::min(min, host::Vec2(p));
      max = glm::max(max, host::Vec2(p));
    }
    return host::Rect::MinMax(min, max);
  }

  // The screen without the band at its top: where every item the player can pick must show.
  host::Rect FreeScreen() const {
    const float width = static_cast<float>(GetParam().width);
    const float height = static_cast<float>(GetParam().height);
    return host::Rect{0.0f, 0.0f, width, height * (1.0f - HUD_BAND)};
  }

  static void ExpectInside(const host::Rect& inner, const host::Rect& outer, const char* what) {
    EXPECT_GE(inner.Min().x, outer.Min().x) << what << " (left)";
    EXPECT_LE(inner.Max().x, outer.Max().x) << what << " (right)";
    EXPECT_GE(inner.Min().y, outer.Min().y) << what << " (bottom)";
    EXPECT_LE(inner.Max().y, outer.Max().y) << what << " (top)";
  }

  // The board part of the mode (the hole's plate or the slot bar) as drawn.
  host::Bounds BoardPart() {
    const char* part = GetParam().mode == GameMode::Normal ? "HoleGround" : "SlotsGround";
    return Object(part).GetObject().GetComponent<host::MeshRenderer>()->WorldBounds();
  }

  CameraManager* manager = nullptr;
};

// Every row names the screen it is for: a screen of that shape selects it and gets its Z
// exactly; a screen wider than every row is fitted as the widest row, its wider view showing
// more of the board's surroundings.
TEST_P(CameraFitTest, TheScreenGetsTheRowThatNamesIt) {
  const Table& table = TableOfTheMode();
  EXPECT_EQ(&manager->_getAspects(), &table);
  const size_t row = Landscape() ? 0 : static_cast<size_t>(GetParam().row);
  ASSERT_LT(row, table.size());
  if (Landscape()) {
    EXPECT_GT(Aspect(), table[row].Aspect);
  } else {
    EXPECT_EQ(table[row].Aspect, Aspect()) << "the row's aspect is this screen's";
  }
  EXPECT_EQ(manager->_CameraParentTransform->Position().z, table[row].Z);
  EXPECT_FLOAT_EQ(PlayCamera().FieldOfView(),
                  CameraManager::FieldOfViewFor(manager->_sceneWidth, table[row].Aspect));
  const float across =
      host::Camera::VerticalToHorizontalFieldOfView(PlayCamera().FieldOfView(), Aspect());
  if (Landscape()) {
    EXPECT_GT(across, manager->_sceneWidth + 1.0f);
  } else {
    EXPECT_NEAR(across, manager->_sceneWidth, 1e-3f);
  }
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

// Whatever the player can pick shows whole, below the band kept for the counters: every item
// dropped (the drop region, up to a resting item's top), every item lying against a wall (the
// walls' inner faces), and the hole or the bar with what stands in it.
TEST_P(CameraFitTest, EverythingPickableIsOnScreenBelowTheTopBand) {
  const host::Bounds area = manager->AreaBound;
  const host::Rect free = FreeScreen();
  const float dropNear = area.center.z - area.Size().z / 6.0f;
  ExpectInside(OnScreen({area.Min().x, 0.0f, dropNear}, {area.Max().x, ITEM_TOP, area.Max().z}),
               free, "drop region");
  ExpectInside(OnScreen({area.Min().x, 0.0f, area.Max().z}, {area.Max().x, ITEM_TOP, area.Max().z}),
               free, "far wall");
  ExpectInside(OnScreen({area.Min().x, 0.0f, area.Min().z}, {area.Min().x, ITEM_TOP, area.Max().z}),
               free, "left wall");
  ExpectInside(OnScreen({area.Max().x, 0.0f, area.Min().z}, {area.Max().x, ITEM_TOP, area.Max().z}),
               free, "right wall");
  const host::Bounds part = BoardPart();
  ExpectInside(OnScreen(part.Min(), part.Max() + host::Vec3(0.0f, 1.0f, 0.0f)), free,
               "hole or bar");
}

// The board fills the screen's height: between the hole or the bar and the nearest dropped
// items lies no wide empty band (the near third of the play area is kept free by the drop rule),
// and the band above the far wall is not much more than the counters need.
TEST_P(CameraFitTest, TheBoardLeavesNoWideEmptyBand) {
  const host::Bounds area = manager->AreaBound;
  const float height = static_cast<float>(GetParam().height);
  const float dropNear = area.center.z - area.Size().z / 6.0f;
  const host::Rect drop =
      OnScreen({area.Min().x, 0.0f, dropNear}, {area.Max().x, 0.0f, area.Max().z});
  const host::Rect part = OnScreen(BoardPart().Min(), BoardPart().Max());
  const host::Rect farWall =
      OnScreen({area.Min().x, 0.0f, area.Max().z}, {area.Max().x, ITEM_TOP, area.Max().z});
  EXPECT_LT((drop.Min().y - part.Max().y) / height, 0.27f) << "between the pile and the part";
  EXPECT_LT(1.0f - farWall.Max().y / height, 0.2f) << "above the far wall";
}

// The board fills the width: the play area spans the screen across its middle with its edges
// on screen (items there stay visible); a landscape window shows it centred. The board's ground
// reaches every corner of the screen.
TEST_P(CameraFitTest, TheBoardFillsTheScreen) {
  const float width = static_cast<float>(GetParam().width);
  const float height = static_cast<float>(GetParam().height);
  const host::Bounds area = manager->AreaBound;
  const host::Vec3 leftEdge = PlayCamera().WorldToScreenPoint({area.Min().x, 0.0f, area.center.z});
  const host::Vec3 rightEdge = PlayCamera().WorldToScreenPoint({area.Max().x, 0.0f, area.center.z});
  EXPECT_GE(leftEdge.x, 0.0f);
  EXPECT_LE(rightEdge.x, width);
  EXPECT_NEAR(leftEdge.x, width - rightEdge.x, 1.0f) << "centred";
  if (!Landscape()) {
    EXPECT_GE((rightEdge.x - leftEdge.x) / width, 0.8f);
  }

  const host::Vec3 groundSize =
      Object("Board").GetObject().GetComponent<host::BoxCollider>()->Size();
  for (const host::Vec2 corner : {host::Vec2(0.0f, 0.0f), host::Vec2(width, 0.0f),
                                  host::Vec2(0.0f, height), host::Vec2(width, height)}) {
    const host::Vec3 p = OnGround(corner);
    EXPECT_LE(std::abs(p.x), groundSize.x / 2.0f) << "corner " << corner.x << ", " << corner.y;
    EXPECT_LE(std::abs(p.z), groundSize.z / 2.0f) << "corner " << corner.x << ", " << corner.y;
  }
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

// The board picture of mode Normal lies under the whole play area and under the hole on its
// near side, at every fit; mode Tripple hides it.
TEST_P(CameraFitTest, TheDeckLiesUnderThePlayAreaInModeNormalOnly) {
  ASSERT_NE(GamePlay::Instance(), nullptr);
  const host::SceneObject* deck = GamePlay::Instance()->DeckImage;
  ASSERT_NE(deck, nullptr);
  ASSERT_EQ(deck->ActiveSelf(), GetParam().mode == GameMode::Normal);
  if (GetParam().mode == GameMode::Tripple) return;
  const auto expectUnder = [&](const char* when) {
    const host::Bounds area = manager->AreaBound;
    const host::Bounds rim =
        Object("DeckRim").GetObject().GetComponent<host::MeshRenderer>()->WorldBounds();
    EXPECT_LE(rim.Min().x, area.Min().x) << when;
    EXPECT_GE(rim.Max().x, area.Max().x) << when;
    EXPECT_GE(rim.Max().z, area.Max().z) << when;
    EXPECT_LE(rim.Min().z, BoardPart().Min().z) << when << ": under the hole";
    EXPECT_LT(rim.Max().y, 0.1f) << when << ": flat on the board";
  };
  expectUnder("first fit");
  host::Screen::SetSize(GetParam().height, GetParam().width);
  Frames(1);
  expectUnder("turned");
}

// In debug mode the camera is fitted every frame, and the walls follow each fit.
TEST_P(CameraFitTest, DebugModeFitsEveryFrame) {
  int fits = 0;
  manager->OnReCheckAspect().Add([&fits] { ++fits; });
  manager->IsDebug = true;
  Frames(3);

  EXPECT_EQ(fits, 3);
  const host::Bounds area = manager->AreaBound;
  EXPECT_FLOAT_EQ(Object("TopWall").Position().z, area.center.z + area.Size().z / 2.0f);
  EXPECT_FLOAT_EQ(Object("RightWall").Position().x, area.center.x + area.Size().x / 2.0f);
  EXPECT_FLOAT_EQ(Object("LeftWall").Position().x, area.center.x - area.Size().x / 2.0f);
  EXPECT_TRUE(area.Contains(host::Vec3(0.0f)));
}

// A window resized (or a phone turned) is fitted again at once, and back at its first size it
// shows exactly what it showed at first. A screen that keeps its size is not fitted again.
TEST_P(CameraFitTest, EverySizeChangeFitsAgain) {
  int fits = 0;
  manager->OnReCheckAspect().Add([&fits] { ++fits; });
  Frames(3);
  EXPECT_EQ(fits, 0) << "the same size, no fit";

  const host::Bounds area = manager->AreaBound;
  const float rigZ = manager->_CameraParentTransform->Position().z;
  const float fieldOfView = PlayCamera().FieldOfView();
  // Portrait and landscape in turn; the widest row's screen becomes a phone (its landscape
  // fit would be its own).
  const bool toPortrait = Landscape() || GetParam().row == 0;
  const int otherWidth = toPortrait ? 540 : 1600;
  const int otherHeight = toPortrait ? 960 : 900;
  host::Screen::SetSize(otherWidth, otherHeight);
  Frames(1);
  EXPECT_EQ(fits, 1);
  const Table& table = TableOfTheMode();
  const float other = CameraManager::FitAspect(
      table, static_cast<float>(otherWidth) / static_cast<float>(otherHeight));
  EXPECT_EQ(manager->_CameraParentTransform->Position().z, CameraManager::ZForAspect(table, other));
  EXPECT_FLOAT_EQ(PlayCamera().FieldOfView(),
                  CameraManager::FieldOfViewFor(manager->_sceneWidth, other));
  EXPECT_NE(manager->AreaBound.Max().z, area.Max().z);
  EXPECT_FLOAT_EQ(Object("TopWall").Position().z, manager->AreaBound.Max().z);

  host::Screen::SetSize(GetParam().width, GetParam().height);
  Frames(2);
  EXPECT_EQ(fits, 2);
  EXPECT_EQ(manager->_CameraParentTransform->Position().z, rigZ);
  EXPECT_EQ(PlayCamera().FieldOfView(), fieldOfView);
  EXPECT_EQ(manager->AreaBound.center, area.center);
  EXPECT_EQ(manager->AreaBound.extents, area.extents);
  EXPECT_FLOAT_EQ(Object("TopWall").Position().z, area.Max().z);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFitTest, ::testing::ValuesIn(Shapes()),
                         [](const auto& p) { return p.param.name; });

// Items lying near the far wall of a tall phone's deep play area, when the window is made wide
// (a shallower play area): the walls move in over them, and every item ends inside the new
// walls, on the board and on screen, none stranded beyond the frame.
class ResizeWithItemsTest : public game_test::GameTest {};

TEST_F(ResizeWithItemsTest, ItemsTheWallsMoveOverComeBackInside) {
  host::Screen::SetSize(1080, 2520);
  UseCatalogue({game_test::MakeLevel("Level 1", 2, 20)});
  GamePlay& session = StartLevel(0, GameMode::Tripple, 1.0f);
  const host::Bounds deep = CameraManager::Instance()->AreaBound;
  // A row of items at rest against the far wall and in its corners.
  std::vector<Item*> items = Items();
  ASSERT_GE(items.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    const float x = deep.Min().x + 1.0f + (deep.Size().x - 2.0f) * static_cast<float>(i) / 11.0f;
    items[i]->GetTransform().SetPosition({x, 0.8f, deep.Max().z - 1.0f - 2.0f * (i % 3)});
  }
  Seconds(1.0f);

  host::Screen::SetSize(1600, 900);
  Seconds(3.0f);
  const host::Bounds area = CameraManager::Instance()->AreaBound;
  ASSERT_LT(area.Max().z, deep.Max().z - 4.0f)
      << "the far wall moved in by more than its thickness";
  for (Item* item : Items()) {
    if (!item->IsGrableForSlots()) continue;
    SCOPED_TRACE(item->GetObject().Name());
    const host::Bounds box = item->GetCollider()->Bounds();
    EXPECT_GE(box.Min().x, area.Min().x - 0.05f);
    EXPECT_LE(box.Max().x, area.Max().x + 0.05f);
    EXPECT_LE(box.Max().z, area.Max().z + 0.05f);
    EXPECT_GT(box.Min().y, -0.05f) << "on the board";
    const host::Vec2 p = ScreenOf(item->GetPos());
    EXPECT_TRUE(host::Rect({0.0f, 0.0f, 1600.0f, 900.0f}).Contains(p)) << p.x << ", " << p.y;
  }
  EXPECT_EQ(session.CurrentState, GameState::GamePlay);
}

// Each row of both shipped tables is named by a screen of the cases above, so the tests above
// cover every row.
class AspectTableTest : public game_test::GameTest {};

TEST_F(AspectTableTest, EveryRowIsAPhoneShapeTheFitTestsCover) {
  UseCatalogue({game_test::MakeLevel("Level 1", 2, 2)});
  OpenLevel(0, GameMode::Normal);
  const CameraManager* manager = CameraManager::Instance();
  ASSERT_NE(manager, nullptr);
  for (const Table* table : {&manager->_aspects, &manager->_trippleModeAspects}) {
    for (size_t row = 0; row < table->size(); ++row) {
      bool named = false;
      for (const ShapeCase& shape : Shapes()) {
        named = named || (shape.row == static_cast<int>(row) &&
                          static_cast<float>(shape.width) / static_cast<float>(shape.height) ==
                              (*table)[row].Aspect);
      }
      EXPECT_TRUE(named) << "row " << row << " (aspect " << (*table)[row].Aspect << ")";
    }
  }
}

}  // namespace
