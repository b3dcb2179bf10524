// The mode button on the map: a press flips the mode the next level is played in and stores it.
#include "menu/MenuGameSelector.h"

#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "host/PrefStore.h"
#include "host/UIImage.h"

namespace {

// Boots the map in one mode, presses the mode button through the scripted pointer and checks that
// three things agree after each press: the manager's current mode, the stored number and the two
// sprites. A second test carries the chosen mode through the intro page into a level.
class MenuGameSelectorTest : public menu_test::MenuTest {
 protected:
  static MenuGameSelector& Selector() {
    host::SceneObject* object = host::Engine::Instance().GetWorld().Find("ModeSelector");
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<MenuGameSelector>();
  }
  void PressSelector() { Press(*Selector().GetObject().GetComponent<host::Button>()); }
  static void ExpectShows(GameMode mode) {
    const MenuGameSelector& s = Selector();
    const bool normal = mode == GameMode::Normal;
    EXPECT_EQ(s.NormalImage->SpriteName(), normal ? s.ActiveSprite : s.DeactiveSprite);
    EXPECT_EQ(s.TrippleImage->SpriteName(), normal ? s.DeactiveSprite : s.ActiveSprite);
  }
};

TEST_F(MenuGameSelectorTest, APressFlipsTheModeAndStoresIt) {
  BootMap(4, 2, GameMode::Tripple);
  ExpectShows(GameMode::Tripple);
  PressSelector();
  EXPECT_EQ(MainManager::Instance()->CurrentMode, GameMode::Normal);
  // The store keeps Normal as 0 and Tripple as 1. The default of -1 matches neither, so a missing
  // key fails here too.
  EXPECT_EQ(host::Prefs::GetInt(MainManager::CURRENT_MODE_KEY, -1), 0);
  ExpectShows(GameMode::Normal);
  PressSelector();
  EXPECT_EQ(MainManager::Instance()->CurrentMode, GameMode::Tripple);
  EXPECT_EQ(host::Prefs::GetInt(MainManager::CURRENT_MODE_KEY, -1), 1);
  ExpectShows(GameMode::Tripple);
  // A press on the button is not a tap on the map.
  EXPECT_FALSE(Intro().IsShown());
}

TEST_F(MenuGameSelectorTest, TheNextLevelIsPlayedInTheChosenModeWithTheSameProgress) {
  BootMap(4, 2, GameMode::Tripple);
  PressSelector();
  SetCoins(1000);
  OfferNextLevel();
  Press(Intro(), "Play");
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() != nullptr; }, 240));
  EXPECT_EQ(MainManager::Instance()->CurrentMode, GameMode::Normal);
  // The index is the one handed to BootMap: changing the mode must not move the player to another
  // level.
  EXPECT_EQ(MainManager::Instance()->CurrentLevelIndex, 2);
}

}  // namespace
