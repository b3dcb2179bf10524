#pragma once

// The pages in the real scenes: the play scene's HUD and pages, the menu's intro page, pressed
// through the scripted pointer on their real buttons, with the wallet's balance in the
// preference store.
//   class WinTest : public page_test::PageTest {};
//   TEST_F(WinTest, ...) { StartOneKindLevel(GameMode::Normal); Press(Win(), "Continue"); }

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GamePlay.h"
#include "core/GameTestSupport.h"
#include "core/Informations.h"
#include "core/LevelDataBase.h"
#include "host/Button.h"
#include "host/Camera.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/UIText.h"
#include "menu/CurveMenuCamera.h"
#include "menu/MainMenu.h"
#include "menu/MenuNode.h"
#include "menu/MenuNodeManager.h"
#include "screens/CoinSystem.h"
#include "screens/pages/GameOverPage.h"
#include "screens/pages/GamePlayPages.h"
#include "screens/pages/GameTimePage.h"
#include "screens/pages/IntroPage.h"
#include "screens/pages/PauseSystem.h"
#include "screens/pages/PowerUpShopPage.h"
#include "screens/pages/SecondChancePage.h"
#include "screens/pages/WinPage.h"

namespace page_test {

// The object called `name` at or below `root`, active or not; null when there is none.
inline host::SceneObject* FindBelow(host::SceneObject& root, const std::string& name) {
  if (root.Name() == name) return &root;
  for (host::SceneObject* child : root.GetTransform().Children()) {
    if (host::SceneObject* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

class PageTest : public game_test::GameTest {
 protected:
  // The session's pages in the running play scene.
  static GamePlayPages& PlayPages() {
    auto* pages = dynamic_cast<GamePlayPages*>(GamePlay::Instance()->Pages.Get());
    EXPECT_NE(pages, nullptr) << "the play scene has no pages";
    return *pages;
  }
  static WinPage& Win() { return *PlayPages()._winPage; }
  static GameOverPage& GameOver() { return *PlayPages()._gameOverPage; }
  static OutOfMovesPage& OutOfMoves() { return *PlayPages()._outOfMovesPage; }
  static OutOfTimePage& OutOfTime() { return *PlayPages()._outOfTimePage; }
  static GameTimePage& Clock() { return *PlayPages()._gameTimePage; }
  static PauseSystem& Pause() { return *PlayPages()._pauseSystem; }

  // The level's intro page in the menu scene.
  static IntroPage& Intro() {
    EXPECT_NE(MainMenu::Instance(), nullptr) << "the menu is not up";
    return *MainMenu::Instance()->_introPage;
  }
  static CurveMenuCamera& MapCamera() { return *MainMenu::Instance()->_curveCamera; }
  static MenuNode& Node(int32_t index) {
    return *MainMenu::Instance()->_nodeManager->_nodes.at(static_cast<size_t>(index));
  }
  // Where node `index` is drawn on the screen (pixels, origin bottom left).
  static host::Vec2 ScreenOfNode(int32_t index) {
    return host::Vec2(MapCamera().TapCamera()->WorldToScreenPoint(Node(index).DrawnPosition()));
  }
  // A tap on the map's node `index`, played to its end, and the glide after it.
  void TapNode(int32_t index) {
    Pointer().Tap(ScreenOfNode(index));
    PlayPointer();
    RunUntil([] { return !MapCamera().isLerping; });
    Frames(1);
  }
  // The player's next level offered on the intro page, as a player gets it: a tap on its node.
  void OfferNextLevel() {
    const int32_t count = static_cast<int32_t>(MainMenu::Instance()->_nodeManager->_nodes.size());
    TapNode(std::min(MainMenu::Instance()->ReachedLevel(), count - 1));
    ASSERT_TRUE(Intro().IsShown()) << "the tap on the next node offered nothing";
  }

  // The button called `name` on the page or HUD object `root`.
  static host::Button& ButtonOn(host::SceneObject& root, const std::string& name) {
    host::SceneObject* object = FindBelow(root, name);
    EXPECT_NE(object, nullptr) << "no " << name << " below " << root.Name();
    host::Button* button = object->GetComponent<host::Button>();
    EXPECT_NE(button, nullptr) << name << " is not a button";
    return *button;
  }

  // A tap on the middle of the button's rectangle on the screen, played to its end.
  void Press(host::Button& button) {
    Pointer().Tap(button.GetRectTransform().ScreenRect().Center());
    PlayPointer();
  }
  void Press(host::Component& page, const std::string& button) {
    Press(ButtonOn(page.GetObject(), button));
  }
  // The pause button of the HUD.
  void PressPause() { Press(ButtonOn(*Pause()._parentObject, "PauseButton")); }

  static int32_t Coins() { return CoinSystem::Instance()->Coin(); }
  static void SetCoins(int32_t coins) { CoinSystem::Instance()->SetCoin(coins); }
  const Informations& Economy() const { return Informations::Instance(); }

  // A level of `kinds` kinds in both lists, started in `mode` and past its intro.
  GamePlay& StartKinds(size_t kinds, GameMode mode, float settle = 1.0f) {
    UseCatalogue({game_test::MakeLevel("Level 1", kinds, kinds)});
    return StartLevel(0, mode, settle);
  }

  // The items of kind `id`, in match order.
  static std::vector<Item*> OfKind(const GamePlay& session, int32_t id) {
    std::vector<Item*> items;
    for (const auto& ref : session.Matches[static_cast<size_t>(id)].Items)
      items.push_back(ref.Get());
    return items;
  }

  // Spends every move of mode Normal on refused taps and waits for the out-of-moves page.
  void UseUpTheMoves(GamePlay& session) {
    session.TapOnItem(OfKind(session, 0)[0]);
    while (session.CanMove()) session.TapOnItem(OfKind(session, 1)[0]);
    ASSERT_TRUE(RunUntil([] { return OutOfMoves().IsShown(); }, 200));
  }

  // Lets the clock run out and waits for the out-of-time page.
  void RunOutOfTime(GamePlay& session) {
    session._gameTime = 0.2f;
    ASSERT_TRUE(RunUntil([] { return OutOfTime().IsShown(); }, 60));
  }

  static std::string TextOf(const host::UIText* text) {
    return text != nullptr ? text->Text() : "<no label>";
  }
};

}  // namespace page_test
