// The out-of-moves and out-of-time pages in the real play scene: buying with the coins there are,
// a refused purchase, giving up, and Escape.
#include "screens/pages/SecondChancePage.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "PageTestSupport.h"
#include "host/UIImage.h"
#include "support/CaseNames.h"

namespace {

// One of the two pages, opened the way the session opens it.
struct ChanceCase {
  std::string name;
  bool moves;  // the out-of-moves page, else the out-of-time page
};

void PrintTo(const ChanceCase& c, std::ostream* os) {
  *os << c.name;
}

class SecondChanceTest : public page_test::PageTest,
                         public ::testing::WithParamInterface<ChanceCase> {
 protected:
  GamePlay& OpenPage() {
    GamePlay& session = StartKinds(3, GameMode::Normal);
    if (GetParam().moves) {
      UseUpTheMoves(session);
    } else {
      RunOutOfTime(session);
    }
    EXPECT_TRUE(session.IsPuase);
    return session;
  }
  SecondChancePage& Page() const {
    return GetParam().moves ? static_cast<SecondChancePage&>(OutOfMoves())
                            : static_cast<SecondChancePage&>(OutOfTime());
  }
  int32_t Price() const {
    return GetParam().moves ? Economy().MOVE_BUY_PRICE : Economy().TIME_BUY_PRICE;
  }
  int32_t Amount() const {
    return GetParam().moves ? Economy().MOVE_BUY_COUNT : Economy().TIME_BUY_VALUE;
  }
  GameState Waiting() const {
    return GetParam().moves ? GameState::MaxMoves : GameState::OutOfTime;
  }
};

TEST_P(SecondChanceTest, ShowsThePriceAndTheAmount) {
  OpenPage();
  EXPECT_EQ(TextOf(Page().BuyButtonText), std::to_string(Price()));
  EXPECT_EQ(TextOf(Page().CountText), std::to_string(Amount()));
  if (GetParam().moves) {
    EXPECT_EQ(Page().IconImage->SpriteName(), Economy().MOVE_BUY_ICON);
  }
}

TEST_P(SecondChanceTest, BuyingWithExactlyThePriceLeavesNoCoinAndPlaysOn) {
  GamePlay& session = OpenPage();
  const int32_t moveLimit = session.MaxMove;
  SetCoins(Price());
  int buys = 0;
  Page().OnBuyDone.Add([&buys] { ++buys; });

  Press(Page(), "Buy");
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(buys, 1);
  EXPECT_EQ(Plays("ClickButton"), 2u);         // the press and the wallet's answer
  EXPECT_EQ(session.CurrentState, Waiting());  // until the page has closed
  ASSERT_TRUE(RunUntil([&] { return !Page().IsShown(); }, 30));
  EXPECT_EQ(session.CurrentState, GameState::GamePlay);
  EXPECT_FALSE(session.IsPuase);
  if (GetParam().moves) {
    EXPECT_EQ(session.MaxMove, moveLimit + Amount());
    EXPECT_EQ(session.GetMoves(), Amount());
  } else {
    EXPECT_GT(session.GetTime(), static_cast<float>(Amount()) - 0.5f);
  }
  Seconds(1.0f);
  EXPECT_EQ(GamePlay::Instance(), &session);
}

TEST_P(SecondChanceTest, OneCoinShortIsRefusedAndThePageStaysOpen) {
  GamePlay& session = OpenPage();
  SetCoins(Price() - 1);
  int buys = 0;
  Page().OnBuyDone.Add([&buys] { ++buys; });
  Press(Page(), "Buy");
  Seconds(1.0f);
  EXPECT_EQ(Coins(), Price() - 1);
  EXPECT_EQ(buys, 0);
  EXPECT_TRUE(Page().IsShown());
  EXPECT_FALSE(Page().cantClick);
  EXPECT_EQ(session.CurrentState, Waiting());
  EXPECT_EQ(Plays("ClickButton"), 2u);

  SetCoins(Price());  // presses are still taken
  Press(Page(), "Buy");
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(buys, 1);
}

TEST_P(SecondChanceTest, GivingUpLeavesForTheMenu) {
  OpenPage();
  const int32_t coins = Coins();
  Press(Page(), "GiveUp");
  Seconds(0.4f);
  EXPECT_NE(GamePlay::Instance(), nullptr);  // the page closes first
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() == nullptr; }, 60));
  EXPECT_EQ(loadedScenes.back(), "Menu");
  EXPECT_EQ(Coins(), coins);
}

TEST_P(SecondChanceTest, EscapeGivesUp) {
  OpenPage();
  Pointer().TapKey(host::Key::Escape);
  PlayPointer();
  EXPECT_TRUE(Page().cantClick);
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() == nullptr; }, 60));
  EXPECT_EQ(loadedScenes.back(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(Pages, SecondChanceTest,
                         ::testing::Values(ChanceCase{"OutOfMoves", true},
                                           ChanceCase{"OutOfTime", false}),
                         testing_support::CaseName());

class OutOfMovesPageTest : public page_test::PageTest {};

// A match that lands while the out-of-moves page is open wins the level: the page goes at
// once, and a give-up pressed before it cannot take the won level to the menu.
TEST_F(OutOfMovesPageTest, AWinWhileThePageClosesDropsItsCloseStep) {
  GamePlay& session = StartKinds(2, GameMode::Normal);
  UseUpTheMoves(session);
  Press(OutOfMoves(), "GiveUp");
  for (size_t id = 0; id < session.Matches.size(); ++id)
    session.ItemMatched(static_cast<int32_t>(id), host::Vec3(0.0f));
  EXPECT_EQ(session.CurrentState, GameState::Win);
  EXPECT_FALSE(OutOfMoves().IsShown());
  ASSERT_TRUE(RunUntil([] { return Win().IsShown(); }, 60));
  Seconds(1.0f);
  EXPECT_EQ(GamePlay::Instance(), &session);
  EXPECT_EQ(loadedScenes.back(), "GamePlay");
}

}  // namespace
