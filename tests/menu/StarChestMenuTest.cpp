// The star chest on the menu: the widget's progress or open button, the offer it draws, and the
// chest page's open, claim and close.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/Informations.h"
#include "core/StarChest.h"
#include "host/Random.h"
#include "host/World.h"
#include "menu/MainMenu.h"
#include "menu/MenuTestSupport.h"
#include "menu/StarChestMenu.h"
#include "menu/StarChestMenuPage.h"

namespace {

// Stores a number of completed chests and loose stars, boots the map and follows the widget to its
// page. Opening is what uses up a chest; the claim button, or closing after the opening, pays the
// offer. Tests that compare the wallet therefore read it after the opening and again once the page
// has closed and the coins have landed.
class StarChestMenuTest : public menu_test::MenuTest {
 protected:
  void BootWithChests(int32_t chests, int32_t stars = 0) {
    // Stored before the boot, so that the widget comes up with these counts.
    host::Prefs::SetInt(StarChest::COMPLETED_KEY, chests);
    host::Prefs::SetInt(StarChest::STAR_KEY, stars);
    BootMap(8, 3);
  }
  StarChestMenu& Widget() {
    return *engine->GetWorld().Find("StarChestWidget")->GetComponent<StarChestMenu>();
  }
  StarChestMenuPage& ChestPage() { return *Widget()._page; }
  static StarChest& Chest() { return *StarChest::Insance(); }
  bool ShowsOpenButton() {
    // Both halves are checked, because the button and the progress board must never show together.
    return Widget()._starOpenButtonObj->ActiveSelf() && !Widget()._starBoardObj->ActiveSelf();
  }
  // The page's chest opened and its claim button up.
  void OpenTheChest() {
    Press(ButtonOn(Widget().GetObject(), "StarChestOpenButton"));
    ASSERT_TRUE(ChestPage().IsShown());
    Press(ChestPage(), "OpenChest");
    // The claim button comes up only after this delay, and the extra tenth keeps the next press
    // clear of the limit.
    Seconds(StarChestMenuPage::CLAIM_DELAY + 0.1f);
  }
  void WaitForThePageToClose() {
    ASSERT_TRUE(RunUntil([this] { return !ChestPage().IsShown(); }));
    Seconds(1.5f);  // the coins' flight
  }
};

TEST_F(StarChestMenuTest, TheWidgetShowsTheProgressWhileNoChestIsComplete) {
  BootWithChests(0, 7);
  EXPECT_TRUE(Widget()._starBoardObj->ActiveSelf());
  EXPECT_FALSE(Widget()._starOpenButtonObj->ActiveSelf());
  EXPECT_EQ(TextOf(Widget()._starChestCount), "7/10");
}

TEST_F(StarChestMenuTest, TwoChestsOpenOneAfterTheOtherAndTheProgressReturns) {
  BootWithChests(2, 4);
  EXPECT_TRUE(ShowsOpenButton());
  OpenTheChest();
  EXPECT_EQ(Chest().CompletedChestCount(), 1);
  EXPECT_TRUE(ShowsOpenButton()) << "one chest still waits";
  Press(ChestPage(), "ClaimChest");
  WaitForThePageToClose();
  OpenTheChest();
  EXPECT_EQ(Chest().CompletedChestCount(), 0);
  EXPECT_FALSE(ShowsOpenButton());
  // The 4 loose stars are the ones from the boot: opening chests does not touch the progress
  // towards the next one.
  EXPECT_EQ(TextOf(Widget()._starChestCount), "4/10");
}

TEST_F(StarChestMenuTest, TheClaimPaysTheCoinsAndThePowerUps) {
  BootWithChests(1);
  OpenTheChest();
  const int32_t coins = Coins();
  const int32_t lamps = Informations::Instance().LampCount();
  const int32_t tornados = Informations::Instance().TornadoCount();
  const StarChestMenuPage& page = ChestPage();
  Press(ChestPage(), "ClaimChest");
  WaitForThePageToClose();
  EXPECT_EQ(Coins(), coins + page.coinR);
  // An offer holds one kind of power-up, where 0 stands for lamps and anything else for tornados.
  // The other stock must stay as it was.
  const bool lamp = static_cast<int>(page.pt) == 0;
  EXPECT_EQ(Informations::Instance().LampCount(), lamps + (lamp ? page.powerupR : 0));
  EXPECT_EQ(Informations::Instance().TornadoCount(), tornados + (lamp ? 0 : page.powerupR));
}

TEST_F(StarChestMenuTest, ClosingAfterOpeningStillPaysTheOffer) {
  BootWithChests(1);
  OpenTheChest();
  const int32_t coins = Coins();
  // The kind is drawn at random and does not matter here, so both stocks are added up.
  const int32_t stock =
      Informations::Instance().LampCount() + Informations::Instance().TornadoCount();
  const StarChestMenuPage& page = ChestPage();
  Press(ChestPage(), "Close");
  WaitForThePageToClose();
  EXPECT_EQ(Chest().CompletedChestCount(), 0);
  EXPECT_EQ(Coins(), coins + page.coinR);
  EXPECT_EQ(Informations::Instance().LampCount() + Informations::Instance().TornadoCount(),
            stock + page.powerupR);
}

TEST_F(StarChestMenuTest, ClosingBeforeOpeningKeepsTheChest) {
  BootWithChests(1);
  const int32_t coins = Coins();
  Press(ButtonOn(Widget().GetObject(), "StarChestOpenButton"));
  Press(ChestPage(), "Close");
  WaitForThePageToClose();
  EXPECT_EQ(Chest().CompletedChestCount(), 1);
  EXPECT_EQ(Coins(), coins);
  EXPECT_TRUE(ShowsOpenButton());
}

TEST_F(StarChestMenuTest, TheCoinGiftComesInStepsOfFiftyBelowTheTop) {
  BootWithChests(1);
  auto random = std::make_shared<host::Random>(5);
  // A fixed seed gives the same draws in every run, so the set of gifts below cannot vary.
  Widget()._random = random;
  Widget().RandomCoinMin = 1;
  // The upper bound is left out: draws of 1 to 4 times 50 give 50, 100, 150 and 200, but never
  // 250.
  Widget().RandomCoinMax = 5;
  std::set<int32_t> gifts;
  for (int i = 0; i < 200; ++i) {
    Widget().OnClickOpenStar();
    gifts.insert(ChestPage().coinR);
    EXPECT_GE(ChestPage().powerupR, Widget().PowerUpMin);
    EXPECT_LT(ChestPage().powerupR, Widget().PowerUpMax);
  }
  Widget()._random = nullptr;
  EXPECT_EQ(gifts, (std::set<int32_t>{50, 100, 150, 200}));
}

TEST_F(StarChestMenuTest, NoCompletedChestOpensNothing) {
  BootWithChests(0);
  // Calls the handler directly, since the open button is hidden while no chest is complete.
  Widget().OnClickOpenStar();
  EXPECT_FALSE(ChestPage().IsShown());
}

}  // namespace
