// The game-over page of a full slot bar in the real play scene: clearing the bar for coins, a
// refused clear, and leaving.
#include "screens/pages/GameOverPage.h"

#include <gtest/gtest.h>

#include <string>

#include "PageTestSupport.h"
#include "core/SlotsManager.h"

namespace {

class GameOverPageTest : public page_test::PageTest {
 protected:
  // Seven kinds fill the bar with no triple in it.
  GamePlay& FillTheBar() {
    GamePlay& session = StartKinds(8, GameMode::Tripple);
    for (int32_t id = 0; id < 7; ++id) session.TapOnItem(OfKind(session, id)[0]);
    EXPECT_TRUE(RunUntil([] { return GameOver().IsShown(); }, 60));
    EXPECT_EQ(session.CurrentState, GameState::GameOver);
    EXPECT_TRUE(session.IsPuase);
    return session;
  }
};

TEST_F(GameOverPageTest, ShowsTheLevelAndThePriceOfClearingTheBar) {
  FillTheBar();
  EXPECT_EQ(TextOf(GameOver().LevelText), "Level 1\nFailed");
  EXPECT_EQ(TextOf(GameOver().ClearButtonPriceText), std::to_string(Economy().CLEAR_BOXES_PRICE));
}

TEST_F(GameOverPageTest, ClearingTheBarForCoinsReleasesItsItemsAndPlaysOn) {
  GamePlay& session = FillTheBar();
  ASSERT_EQ(session.m_slots->CurrentItems.size(), 7u);
  SetCoins(Economy().CLEAR_BOXES_PRICE);

  Press(GameOver(), "Clear");
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Plays("ClickButton"), 2u);  // the press and the wallet's answer
  EXPECT_TRUE(session.m_slots->CurrentItems.empty());
  EXPECT_EQ(session.CurrentState, GameState::GamePlay);
  EXPECT_TRUE(session.IsPuase);  // until the page has closed
  Seconds(0.4f);
  EXPECT_FALSE(GameOver().IsShown());
  EXPECT_FALSE(session.IsPuase);

  // The board takes taps again.
  Seconds(1.0f);
  session.TapOnItem(OfKind(session, 7)[0]);
  Seconds(0.5f);
  EXPECT_EQ(session.m_slots->CurrentItems.size(), 1u);
}

TEST_F(GameOverPageTest, AClearOneCoinShortIsRefused) {
  GamePlay& session = FillTheBar();
  SetCoins(Economy().CLEAR_BOXES_PRICE - 1);
  Press(GameOver(), "Clear");
  Seconds(1.0f);
  EXPECT_EQ(Coins(), Economy().CLEAR_BOXES_PRICE - 1);
  EXPECT_TRUE(GameOver().IsShown());
  EXPECT_FALSE(GameOver().cantClick);
  EXPECT_EQ(session.m_slots->CurrentItems.size(), 7u);
  EXPECT_EQ(session.CurrentState, GameState::GameOver);
}

TEST_F(GameOverPageTest, GivingUpLeavesForTheMenu) {
  FillTheBar();
  Press(GameOver(), "GiveUp");
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() == nullptr; }, 60));
  EXPECT_EQ(loadedScenes.back(), "Menu");
}

}  // namespace
