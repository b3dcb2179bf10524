// Pointer input in the real play scene, driven through the scripted pointer at the screen
// points where the items are: taps and drags, the long press, the play area's edge, and when
// nothing may be picked.
#include "core/InputManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "core/CameraManager.h"
#include "core/GamePlay.h"
#include "core/Hole.h"
#include "core/Item.h"
#include "core/SlotsManager.h"
#include "support/CaseNames.h"
#include "host/Camera.h"
#include "host/Geometry.h"
#include "host/Screen.h"
#include "host/World.h"

namespace {

using game_test::MakeLevel;

class InputManagerTest : public game_test::GameTest,
                         public ::testing::WithParamInterface<GameMode> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseCatalogue({MakeLevel("Level 1", 6, 6)});
    session = &StartLevel(0, GetParam(), 3.0f);
    host::SceneObject* object = engine->GetWorld().Find("InputManager");
    ASSERT_NE(object, nullptr);
    input = object->GetComponent<InputManager>();
    ASSERT_NE(input, nullptr);
    item = PickableItem();
    ASSERT_NE(item, nullptr) << "no item in plain sight";
    itemScreen = ScreenOf(item->GetPos());
  }

  bool Tripple() const { return GetParam() == GameMode::Tripple; }

  // The grab point the input manager works out for a pointer at `screen`.
  host::Vec3 GrabPoint(const host::Vec2& screen) const {
    const host::Ray ray = PlayCamera().ScreenPointToRay(screen);
    host::Vec3 p = ray.GetPoint(input->_plane.Raycast(ray).value_or(0.0f));
    const host::Bounds& area = CameraManager::Instance()->AreaBound;
    p.x = host::Clamp(p.x, area.Min().x, area.Max().x);
    p.z = host::Clamp(p.z, area.Min().z, area.Max().z);
    return p;
  }

  // The screen point whose grab point lies `offset` away from the one of `from` on the plane.
  host::Vec2 ScreenAtOffset(const host::Vec2& from, const host::Vec3& offset) const {
    return ScreenOf(GrabPoint(from) + offset);
  }

  // Queues a press at `from`, `moves` evenly spaced moves ending on `to`, and `hold` still
  // frames, and plays them: the pointer is still down afterwards.
  void HoldAt(const host::Vec2& from, const host::Vec2& to, int moves, int hold) {
    Pointer().Press(from);
    for (int i = 1; i <= moves; ++i) {
      Pointer().MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
    }
    Pointer().Idle(hold);
    PlayPointer(0);
  }

  // What a gesture did to the item.
  bool HandedOver() const {
    return Tripple() ? session->m_slots->CurrentItems.size() == 1
                     : session->m_hole->FirstItem.Get() == item;
  }

  GamePlay* session = nullptr;
  InputManager* input = nullptr;
  Item* item = nullptr;
  host::Vec2 itemScreen{0.0f};
};

TEST_P(InputManagerTest, ATapHandsTheItemOver) {
  const size_t grabs = Plays("GrabItem");
  Pointer().Tap(itemScreen);
  PlayPointer(1);

  EXPECT_EQ(Plays("GrabItem"), grabs + 1);
  EXPECT_EQ(Plays("TapItem"), 1u);
  EXPECT_FALSE(item->IsInHand());
  EXPECT_TRUE(item->IsReserved());
  EXPECT_TRUE(HandedOver());
  EXPECT_EQ(session->moveCount, Tripple() ? 0 : 1);
  EXPECT_FALSE(input->_grabedItem);
}

// A quick click in a slow frame: the window delivers the press and the release in one poll.
TEST_P(InputManagerTest, APressAndReleaseInOnePollIsATap) {
  Pointer().Frame({{.kind = host::InputEvent::Kind::Press, .position = itemScreen},
                   {.kind = host::InputEvent::Kind::Release, .position = itemScreen}});
  PlayPointer(2);

  EXPECT_EQ(Plays("TapItem"), 1u);
  EXPECT_FALSE(item->IsInHand());
  EXPECT_FALSE(input->_grabedItem);
  EXPECT_TRUE(HandedOver());
}

TEST_P(InputManagerTest, APressPicksTheItemUnderThePointer) {
  Pointer().Press(itemScreen);
  PlayPointer(1);
  EXPECT_EQ(input->_grabedItem.Get(), item);
  EXPECT_TRUE(item->IsInHand());
  EXPECT_FALSE(input->isDrag);
  EXPECT_EQ(input->startTouchPos, GrabPoint(itemScreen));
  EXPECT_NEAR(input->startTouchPos.y, -input->_grabHeight, 1e-4f);  // on the grab plane
  Pointer().Release();
  PlayPointer(1);
}

// Moving exactly the drag distance on the grab plane is still a tap; a little farther drags.
struct DragCase {
  std::string name;
  float factor;  // of the drag distance
  bool drag;
};

class DragThresholdTest : public InputManagerTest {};

TEST_P(DragThresholdTest, MovingExactlyTheDragDistanceIsNoDrag) {
  const std::vector<DragCase> cases = {{"Exactly", 1.0f, false}, {"ABitFarther", 1.05f, true}};
  for (const DragCase& dc : cases) {
    SCOPED_TRACE(dc.name);
    Item* target = PickableItem([](const Item& i) { return !i.IsReserved(); });
    ASSERT_NE(target, nullptr);
    const host::Vec2 at = ScreenOf(target->GetPos());
    const float d = input->_dragDistance;
    const host::Vec2 moved = ScreenAtOffset(at, host::Vec3(d * dc.factor, 0.0f, 0.0f));
    const float travelled = glm::distance(GrabPoint(at), GrabPoint(moved));
    if (dc.factor == 1.0f) input->_dragDistance = travelled;  // exactly the distance, to the bit
    const size_t taps = Plays("TapItem");

    Pointer().Press(at).MoveTo(moved).Release();
    PlayPointer(1);

    EXPECT_EQ(input->isDrag, dc.drag);
    EXPECT_EQ(Plays("TapItem"), taps + (dc.drag ? 0u : 1u));
    EXPECT_EQ(target->IsReserved(), !dc.drag);
    input->_dragDistance = d;
    Seconds(1.0f);
  }
}

TEST_P(InputManagerTest, ADragCarriesTheItemAndLetsItFall) {
  const host::Vec2 to = ScreenAtOffset(itemScreen, host::Vec3(2.0f, 0.0f, 1.5f));
  const host::Vec3 target = GrabPoint(to);
  HoldAt(itemScreen, to, 10, 30);

  EXPECT_TRUE(item->IsInHand());
  EXPECT_TRUE(input->isDrag);
  EXPECT_EQ(item->_targetPos, target);
  const host::Vec3 p = item->GetPos();
  EXPECT_LT(glm::distance(host::Vec2(p.x, p.z), host::Vec2(target.x, target.z)), 0.2f);
  EXPECT_NEAR(p.y, target.y, Tripple() ? 0.7f : 0.1f);  // a dynamic body hangs lower
  const size_t drops = Plays("DropItem");

  Pointer().Release();
  PlayPointer(1);
  EXPECT_FALSE(item->IsInHand());
  EXPECT_FALSE(item->IsReserved());
  EXPECT_EQ(Plays("TapItem"), 0u);
  EXPECT_EQ(Plays("DropItem"), drops + (Tripple() ? 0u : 1u));  // a plain release is silent
  EXPECT_EQ(session->moveCount, 0);
  Seconds(1.5f);
  EXPECT_LT(item->GetPos().y, target.y);  // fell from where it was let go
  EXPECT_LT(std::abs(item->GetPos().x - target.x), 1.0f);
}

TEST_P(InputManagerTest, ALongPressDropsInModeNormalAndStillTapsInModeTripple) {
  const int frames = static_cast<int>(2.0f * input->_tapTime / FRAME);
  Pointer().Press(itemScreen).Idle(frames).Release();
  PlayPointer(1);

  EXPECT_FALSE(item->IsInHand());
  EXPECT_FALSE(input->isDrag);
  if (Tripple()) {
    EXPECT_EQ(Plays("TapItem"), 1u);
    EXPECT_TRUE(HandedOver());
  } else {
    EXPECT_EQ(Plays("TapItem"), 0u);
    EXPECT_FALSE(item->IsReserved());
    EXPECT_EQ(session->moveCount, 0);
  }
}

// Dragged beyond the play area, the item stays on the area's edge at the grab plane's height.
struct EdgeCase {
  std::string name;
  float sx, sy;  // screen point as fractions of the screen size
};

class EdgeTest : public InputManagerTest {};

TEST_P(EdgeTest, DraggingOutsideThePlayAreaKeepsTheItemOnItsEdge) {
  const std::vector<EdgeCase> cases = {
      {"LeftEdge", 0.0f, 0.6f}, {"RightEdge", 1.0f, 0.6f}, {"BottomLeft", 0.0f, 0.0f},
      {"TopRight", 1.0f, 1.0f}, {"Bottom", 0.5f, 0.0f},
  };
  const host::Bounds& area = CameraManager::Instance()->AreaBound;
  const float width = static_cast<float>(host::Screen::Width());
  const float height = static_cast<float>(host::Screen::Height());
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Item* held = PickableItem();
    ASSERT_NE(held, nullptr);
    const host::Vec2 out(c.sx * (width - 1.0f), c.sy * (height - 1.0f));
    const host::Ray ray = PlayCamera().ScreenPointToRay(out);
    const host::Vec3 unclamped = ray.GetPoint(input->_plane.Raycast(ray).value_or(0.0f));
    const host::Vec3 want = GrabPoint(out);
    ASSERT_FALSE(area.Contains(host::Vec3(unclamped.x, area.center.y, unclamped.z)))
        << "the screen point is inside the play area";

    HoldAt(ScreenOf(held->GetPos()), out, 10, 60);

    EXPECT_EQ(held->_targetPos, want);
    EXPECT_GE(want.x, area.Min().x);
    EXPECT_LE(want.x, area.Max().x);
    EXPECT_GE(want.z, area.Min().z);
    EXPECT_LE(want.z, area.Max().z);
    EXPECT_TRUE(want.x == area.Min().x || want.x == area.Max().x || want.z == area.Min().z ||
                want.z == area.Max().z);
    EXPECT_NEAR(want.y, -input->_grabHeight, 1e-4f);
    if (!Tripple()) {
      EXPECT_LT(glm::distance(held->GetPos(), want), 0.1f);  // a kinematic body follows exactly
    }
    Pointer().Release();
    PlayPointer(1);
    Seconds(1.0f);
  }
}

TEST_P(InputManagerTest, NothingIsPickedWhileTheGameIsHeld) {
  session->IsPuase = true;
  const size_t grabs = Plays("GrabItem");
  Pointer().Tap(itemScreen);
  PlayPointer(2);
  EXPECT_FALSE(item->IsInHand());
  EXPECT_FALSE(item->IsReserved());
  EXPECT_FALSE(input->_grabedItem);
  EXPECT_EQ(Plays("GrabItem"), grabs);

  // An item held when the game is held stays held until a release is seen afterwards.
  session->IsPuase = false;
  Pointer().Press(itemScreen);
  PlayPointer(1);
  ASSERT_TRUE(item->IsInHand());
  session->IsPuase = true;
  Pointer().Release();
  PlayPointer(3);
  EXPECT_TRUE(item->IsInHand());
  session->IsPuase = false;
  Frames(3);
  EXPECT_TRUE(item->IsInHand());  // the release happened while input was ignored
  Pointer().Tap(itemScreen);
  PlayPointer(1);
  EXPECT_FALSE(item->IsInHand());
  EXPECT_TRUE(item->IsReserved());
}

// Moves are counted only in mode Normal, so only there does the move limit hold input.
class NormalInputTest : public InputManagerTest {};

TEST_P(NormalInputTest, NothingIsPickedOutOfMoves) {
  Item* other = PickableItem([this](const Item& i) { return &i != item; });
  ASSERT_NE(other, nullptr);
  const host::Vec2 otherScreen = ScreenOf(other->GetPos());
  session->moveCount = session->MaxMove - 1;
  Pointer().Tap(itemScreen);  // the last move
  PlayPointer(1);
  ASSERT_TRUE(item->IsReserved());
  ASSERT_FALSE(session->CanMove());

  Pointer().Tap(otherScreen);
  PlayPointer(2);
  EXPECT_FALSE(other->IsInHand());
  EXPECT_FALSE(other->IsReserved());
  EXPECT_EQ(session->moveCount, session->MaxMove);
}

// A press on an item that is matching, parked in a destroyer or already held does nothing.
class UnpickableTest : public InputManagerTest {};

TEST_P(UnpickableTest, APressOnAnItemThatCannotBeTakenDoesNothing) {
  const std::vector<std::pair<std::string, bool Item::*>> flags = {
      {"Matching", &Item::isMatching}, {"InCoffin", &Item::inCoffin}, {"Held", &Item::isGrabbed}};
  for (const auto& [name, flag] : flags) {
    SCOPED_TRACE(name);
    item->*flag = true;
    const size_t grabs = Plays("GrabItem");
    Pointer().Tap(itemScreen);
    PlayPointer(2);
    EXPECT_FALSE(input->_grabedItem);
    EXPECT_FALSE(item->IsReserved());
    EXPECT_EQ(Plays("GrabItem"), grabs);
    EXPECT_EQ(session->moveCount, 0);
    item->*flag = false;
  }
}

class TrippleInputTest : public InputManagerTest {};

TEST_P(TrippleInputTest, AnItemStandingInTheBarCannotBePickedAgain) {
  Pointer().Tap(itemScreen);
  PlayPointer(1);
  ASSERT_TRUE(HandedOver());
  Seconds(1.5f);  // standing in its slot
  const host::Vec2 inBar = ScreenOf(item->GetPos());
  ASSERT_EQ(ItemUnder(inBar), item);
  const size_t grabs = Plays("GrabItem");

  Pointer().Tap(inBar);
  PlayPointer(2);

  EXPECT_EQ(Plays("GrabItem"), grabs);
  EXPECT_FALSE(item->IsInHand());
  EXPECT_TRUE(item->IsReserved());
  EXPECT_EQ(session->m_slots->CurrentItems.size(), 1u);
}

const auto MODES = ::testing::Values(GameMode::Normal, GameMode::Tripple);
const auto MODE_NAME = testing_support::PrintedName();
INSTANTIATE_TEST_SUITE_P(Modes, InputManagerTest, MODES, MODE_NAME);
INSTANTIATE_TEST_SUITE_P(Modes, DragThresholdTest, MODES, MODE_NAME);
INSTANTIATE_TEST_SUITE_P(Modes, EdgeTest, MODES, MODE_NAME);
INSTANTIATE_TEST_SUITE_P(Modes, UnpickableTest, MODES, MODE_NAME);
INSTANTIATE_TEST_SUITE_P(Modes, NormalInputTest, ::testing::Values(GameMode::Normal), MODE_NAME);
INSTANTIATE_TEST_SUITE_P(Modes, TrippleInputTest, ::testing::Values(GameMode::Tripple), MODE_NAME);

}  // namespace
