// The loop a player lives in: the map at the reached level, a tap on the next node, the intro
// page, the level, the win page, and back to the map with the level ticked and the next open.
#include "menu/MainMenu.h"

#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "host/Random.h"

namespace {

class MenuLoopTest : public menu_test::MenuTest {
 protected:
  bool OnTheMap() {
    const host::SceneInfo* scene = engine->Scenes().ActiveScene();
    return scene != nullptr && scene->name == "Menu" && MainMenu::Instance() != nullptr &&
           CurtainGone();
  }
};

TEST_F(MenuLoopTest, AWonLevelComesBackToTheMapWithTheNextNodeOpen) {
  BootMap(5, 2, GameMode::Tripple);
  EXPECT_FLOAT_EQ(MapCamera().Z(), 10.0f);
  SetCoins(1000);
  OfferNextLevel();
  Press(Intro(), "Play");
  ASSERT_TRUE(RunUntil([] {
    return GamePlay::Instance() != nullptr &&
           GamePlay::Instance()->CurrentState == GameState::GamePlay && CurtainGone();
  }));
  EXPECT_EQ(MainManager::Instance()->CurrentLevelIndex, 2);
  EXPECT_EQ(MainMenu::Instance(), nullptr) << "the menu outlived its scene";
  GamePlay& session = *GamePlay::Instance();
  Seconds(1.0f);
  for (Item* item : OfKind(session, 0)) session.TapOnItem(item);
  ASSERT_TRUE(
      RunUntil([] { return Win().IsShown() && Win().canContune && Win().canContuneStarComplete; }));
  Press(Win(), "Continue");
  ASSERT_TRUE(RunUntil([this] { return OnTheMap(); }, 600));
  Frames(2);
  EXPECT_EQ(Menu().ReachedLevel(), 3);
  EXPECT_FLOAT_EQ(MapCamera().Z(), 15.0f);
  EXPECT_EQ(Nodes()[2]->_iconSpriteRenderer->SpriteName(), "tick");
  EXPECT_EQ(Nodes()[3]->_iconSpriteRenderer->SpriteName(), "arrow");
  EXPECT_FALSE(Intro().IsShown()) << "the map offered a level on its own";
  OfferNextLevel();
  EXPECT_EQ(TextOf(Intro().LevelText), "Level 4");
}

TEST_F(MenuLoopTest, NoTapOnTheMapWhileTheChosenLevelLoads) {
  BootMap(5, 2);
  SetCoins(1000);
  OfferNextLevel();
  Press(Intro(), "Play");
  ASSERT_TRUE(RunUntil([] { return !Intro().IsShown(); }));
  EXPECT_FALSE(Menu().CanMoveCurved());
  Pointer().Tap(ScreenOfNode(1));
  PlayPointer(1);
  EXPECT_FALSE(MapCamera().isLerping);
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() != nullptr; }, 240));
  EXPECT_EQ(MainManager::Instance()->CurrentLevelIndex, 2);
}

// The scenery's sizes come from a stream of its own: however long the map is scrolled, the
// game's shared stream, which lays out the next level's pile, is where it was.
TEST_F(MenuLoopTest, ScrollingTheMapLeavesTheGamesRandomStreamAlone) {
  BootMap(40, 20);
  const host::Random before = host::Random::Shared();
  Pointer().KeyDown(host::Key::UpArrow).Idle(60).KeyUp(host::Key::UpArrow);
  PlayPointer(10);  // the strip catches up, a chunk a frame
  ASSERT_GT(MapCamera().Z(), 125.0f) << "the map did not move past a chunk";
  host::Random expected = before;
  EXPECT_EQ(host::Random::Shared().NextU32(), expected.NextU32());
}

TEST_F(MenuLoopTest, AMapPointConvertsToWhereItIsOnTheScreen) {
  BootMap(5, 2);
  const host::Vec3 point = Nodes()[2]->DrawnPosition();
  const host::Vec3 ui = Menu().worldToUISpace(point);
  EXPECT_EQ(ui, host::Vec3(ScreenOfNode(2), 0.0f));
  EXPECT_GT(ui.x, 0.0f);
  EXPECT_LT(ui.x, static_cast<float>(host::Screen::Width()));
}

}  // namespace
