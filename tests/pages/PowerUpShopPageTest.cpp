// The power-up shop in the real play scene, opened the way the session opens it: its pack from
// the economy table, buying with exactly the price, a refused purchase, closing, Escape, and a
// shop that declines to open because another page holds the game.
#include "screens/pages/PowerUpShopPage.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PageTestSupport.h"
#include "host/UIImage.h"
#include "support/CaseNames.h"

namespace {

struct ShopCase {
  std::string name;
  PowerUp type;
};

void PrintTo(const ShopCase& c, std::ostream* os) {
  *os << c.name;
}

class PowerUpShopTest : public page_test::PageTest, public ::testing::WithParamInterface<ShopCase> {
 protected:
  static PowerUpShopPage& Shop() { return *PlayPages()._powerUpShopPage; }

  GamePlay& OpenShop() {
    GamePlay& session = StartKinds(3, GameMode::Normal);
    session.OpenPowerUpShop(GetParam().type);
    EXPECT_TRUE(Shop().IsShown());
    EXPECT_EQ(session.CurrentState, GameState::PowerUpShop);
    EXPECT_TRUE(session.IsPuase);
    return session;
  }
  bool Lamp() const { return GetParam().type == PowerUp::Lamp; }
  int32_t Price() const {
    return Lamp() ? Economy().LampShopPackPrice : Economy().TornadoShopPackPrice;
  }
  int32_t Pack() const {
    return Lamp() ? Economy().LampShopPackCount : Economy().TornadoShopPackCount;
  }
  int32_t Stock() const { return Lamp() ? Economy().LampCount() : Economy().TornadoCount(); }
  void SetStock(int32_t count) const {
    if (Lamp()) {
      Economy().SetLampCount(count);
    } else {
      Economy().SetTornadoCount(count);
    }
  }
};

TEST_P(PowerUpShopTest, ShowsThePackOfItsPowerUp) {
  OpenShop();
  const Informations& e = Economy();
  EXPECT_EQ(Shop().IconImage->SpriteName(), Lamp() ? e.LampShopIcon : e.TornadoShopIcon);
  EXPECT_EQ(TextOf(Shop().TitleText), Lamp() ? e.LampName : e.TornadoName);
  EXPECT_EQ(TextOf(Shop().DescText), Lamp() ? e.LampDesc : e.TornadoDesc);
  EXPECT_EQ(TextOf(Shop().CountText), fmt::format("x{}", Pack()));
  EXPECT_EQ(TextOf(Shop().BuyButtonText), std::to_string(Price()));
}

TEST_P(PowerUpShopTest, BuyingWithExactlyThePriceAddsThePackAndReturnsToPlay) {
  GamePlay& session = OpenShop();
  SetStock(0);
  SetCoins(Price());
  int buys = 0;
  Shop().OnBuyDone.Add([&buys] { ++buys; });
  // The session refreshes its power-up buttons on a purchase.
  EXPECT_TRUE(Shop().OnBuyDone.Contains(&session, &GamePlay::PowerUpPage_OnBuyDone));

  Press(Shop(), "Buy");
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Stock(), Pack());
  EXPECT_EQ(buys, 1);
  EXPECT_EQ(Plays("ClickButton"), 2u);  // the press and the wallet's answer
  Press(Shop(), "Buy");                 // while the page closes
  EXPECT_EQ(Stock(), Pack());
  EXPECT_EQ(session.CurrentState, GameState::PowerUpShop);  // until the page has closed

  ASSERT_TRUE(RunUntil([] { return !Shop().IsShown(); }, 30));
  EXPECT_EQ(session.CurrentState, GameState::GamePlay);
  EXPECT_FALSE(session.IsPuase);
  EXPECT_EQ(buys, 1);
}

TEST_P(PowerUpShopTest, OneCoinShortIsRefusedAndThePageStaysOpen) {
  GamePlay& session = OpenShop();
  SetStock(0);
  SetCoins(Price() - 1);
  Press(Shop(), "Buy");
  Seconds(1.0f);
  EXPECT_EQ(Coins(), Price() - 1);
  EXPECT_EQ(Stock(), 0);
  EXPECT_TRUE(Shop().IsShown());
  EXPECT_EQ(session.CurrentState, GameState::PowerUpShop);

  SetCoins(Price());  // presses are still taken
  Press(Shop(), "Buy");
  EXPECT_EQ(Stock(), Pack());
}

struct CloseCase {
  std::string name;
  bool escape;  // the desktop's Escape, else the page's close button
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class PowerUpShopCloseTest : public page_test::PageTest,
                             public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PowerUpShopCloseTest, ClosingWithoutBuyingReturnsToPlayWithTheStockUnchanged) {
  GamePlay& session = StartKinds(3, GameMode::Normal);
  PowerUpShopPage& shop = *PlayPages()._powerUpShopPage;
  Economy().SetLampCount(0);
  const int32_t coins = Coins();
  session.OpenPowerUpShop(PowerUp::Lamp);
  if (GetParam().escape) {
    Pointer().TapKey(host::Key::Escape);
    PlayPointer();
  } else {
    Press(shop, "Close");
  }
  EXPECT_TRUE(shop.cantClick);
  Seconds(0.4f);
  EXPECT_TRUE(shop.IsShown());  // the closing animation plays out first
  ASSERT_TRUE(RunUntil([&] { return !shop.IsShown(); }, 30));
  EXPECT_EQ(session.CurrentState, GameState::GamePlay);
  EXPECT_FALSE(session.IsPuase);
  EXPECT_EQ(Economy().LampCount(), 0);
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(Plays("ClickButton"), 1u);

  // The board takes taps again.
  Item* item = PickableItem();
  ASSERT_NE(item, nullptr);
  Pointer().Tap(ScreenOf(item->GetPos()));
  PlayPointer();
  EXPECT_EQ(session.moveCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, PowerUpShopCloseTest,
                         ::testing::Values(CloseCase{"CloseButton", false},
                                           CloseCase{"Escape", true}),
                         testing_support::CaseName());

INSTANTIATE_TEST_SUITE_P(PowerUps, PowerUpShopTest,
                         ::testing::Values(ShopCase{"Lamp", PowerUp::Lamp},
                                           ShopCase{"Tornado", PowerUp::Tornado}),
                         testing_support::CaseName());

// Another page holds the game when the shop is asked for: the shop declines, no close callback
// will come, and the session stays in the state it was in instead of waiting in the shop's
// state for good (where the clock stops and the lamp and the tornado are refused).
struct DeclineCase {
  std::string name;
  bool outOfMoves;  // the out-of-moves page is open, else the pause page
};

void PrintTo(const DeclineCase& c, std::ostream* os) {
  *os << c.name;
}

class DeclinedShopTest : public page_test::PageTest,
                         public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(DeclinedShopTest, LeavesTheSessionInTheStateItWasIn) {
  GamePlay& session = StartKinds(3, GameMode::Normal);
  if (GetParam().outOfMoves) {
    UseUpTheMoves(session);
  } else {
    PressPause();
  }
  ASSERT_TRUE(session.IsPuase);
  const GameState before = session.CurrentState;

  session.OpenPowerUpShop(PowerUp::Lamp);
  EXPECT_FALSE(PlayPages()._powerUpShopPage->IsShown());
  EXPECT_EQ(session.CurrentState, before);
  EXPECT_TRUE(session.IsPuase);  // still the other page's

  if (GetParam().outOfMoves) return;
  Press(*Pause()._page, "Resume");
  ASSERT_TRUE(RunUntil([&] { return !session.IsPuase; }, 60));
  EXPECT_EQ(session.CurrentState, GameState::GamePlay);
  const float clock = session.GetTime();
  Seconds(0.5f);
  EXPECT_LT(session.GetTime(), clock);  // the clock runs again
}

INSTANTIATE_TEST_SUITE_P(OtherPages, DeclinedShopTest,
                         ::testing::Values(DeclineCase{"Pause", false},
                                           DeclineCase{"OutOfMoves", true}),
                         testing_support::CaseName());

}  // namespace
