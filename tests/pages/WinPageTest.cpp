// The win page in the real play scene: the figures it counts up for the rewards the session
// works out, what continue credits, and when continue is accepted.
#include "screens/pages/WinPage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PageTestSupport.h"
#include "host/UIText.h"
#include "support/CaseNames.h"

namespace {

class WinPageTest : public page_test::PageTest {
 protected:
  // The level won by the session, in the real play scene, with the win page about to open;
  // the page is then opened with the figures of `reward` instead of the session's.
  void OpenWith(const WinReward& reward) {
    GamePlay& session = StartKinds(1, GameMode::Tripple);
    for (Item* item : OfKind(session, 0)) session.TapOnItem(item);
    ASSERT_TRUE(RunUntil([] { return Win().IsShown(); }));
    Win().Active(reward.levelIndex, reward.coinReward, reward.total, reward.moves,
                 reward.haveCoinMove, reward.starCount, false);
  }

  // The number's texts, each once, in the order shown, until both count-ups are over.
  std::vector<std::string> CountUp() {
    std::vector<std::string> shown{TextOf(Win().CoinText)};
    for (int frame = 0; frame < 600 && !(Win().canContune && Win().canContuneStarComplete);
         ++frame) {
      Frames(1);
      if (TextOf(Win().CoinText) != shown.back()) shown.push_back(TextOf(Win().CoinText));
    }
    EXPECT_TRUE(Win().canContune && Win().canContuneStarComplete) << "the count never ended";
    return shown;
  }

  static std::vector<std::string> Texts(const std::vector<int>& numbers) {
    std::vector<std::string> texts;
    for (int n : numbers) texts.push_back(std::to_string(n));
    return texts;
  }

  // Continue, pressed and let close into the menu.
  void Continue() {
    Press(Win(), "Continue");
    ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() == nullptr; }, 120));
  }
};

TEST_F(WinPageTest, TheSessionsWinOpensThePageWithTheLevelAndItsReward) {
  UseCatalogue({game_test::MakeLevel("Level 1", 1, 1), game_test::MakeLevel("Level 2", 1, 1)});
  BootToMenu(GameMode::Tripple);
  MainManager::Instance()->CurrentMode = GameMode::Tripple;
  MainManager::Instance()->PlayLevel(1);
  ASSERT_TRUE(RunUntil([] {
    return GamePlay::Instance() != nullptr &&
           GamePlay::Instance()->CurrentState == GameState::GamePlay;
  }));
  GamePlay& session = *GamePlay::Instance();
  Seconds(1.0f);
  for (Item* item : OfKind(session, 0)) session.TapOnItem(item);
  ASSERT_TRUE(RunUntil([] { return Win().IsShown(); }));
  EXPECT_EQ(TextOf(Win().LevelText), "Level 2 Complete");
  EXPECT_TRUE(Win().CoinObj->ActiveSelf());
  EXPECT_FALSE(Win().GoldenCoinObj->ActiveSelf());
  EXPECT_EQ(TextOf(Win().CoinText), std::to_string(Economy().Win_Level_Normal_Coin));
  EXPECT_EQ(Win().reward, session.LastWin.total);
  EXPECT_TRUE(session.LastWin.haveCoinMove);
  EXPECT_GT(session.LastWin.total, session.LastWin.coinReward);
  EXPECT_EQ(CountUp().back(), std::to_string(session.LastWin.total));
  EXPECT_EQ(TextOf(Clock().GoldenTimeText), "0:00");  // the clock ran down with the count
}

TEST_F(WinPageTest, ARewardOfZeroShowsNoCoinsAcceptsContinueAtOnceAndCreditsNothing) {
  OpenWith(WinReward{});
  EXPECT_FALSE(Win().CoinObj->ActiveSelf());
  EXPECT_TRUE(Win().canContune);
  EXPECT_TRUE(Win().canContuneStarComplete);
  const int32_t coins = Coins();
  Continue();
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(loadedScenes.back(), "Menu");
}

TEST_F(WinPageTest, ATimeBonusOfZeroCountsNoStepAndShowsTheTotalLessTheStarsAfterASecond) {
  OpenWith(WinReward{.coinReward = 40, .total = 40, .moves = 0, .haveCoinMove = true});
  Seconds(0.9f);
  EXPECT_FALSE(Win().canContune);
  Seconds(0.2f);
  EXPECT_TRUE(Win().canContune);
  EXPECT_TRUE(Win().canContuneStarComplete);
  EXPECT_EQ(TextOf(Win().CoinText), "40");
}

TEST_F(WinPageTest, TheTimeBonusCountsUpOneCoinAStep) {
  OpenWith(WinReward{.coinReward = 40, .total = 46, .moves = 6, .haveCoinMove = true});
  EXPECT_EQ(CountUp(), Texts({40, 41, 42, 43, 44, 45, 46}));
}

// Stars count up in steps of four (at least one step), after the time bonus.
struct StarCase {
  std::string name;
  int32_t stars;
  bool timeBonus;
  std::vector<int> shown;
};

void PrintTo(const StarCase& c, std::ostream* os) {
  *os << c.name;
}

class StarStepsTest : public WinPageTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarStepsTest, TheNumberCountsTheStarsUpToTheTotal) {
  const StarCase& c = GetParam();
  const int32_t moves = c.timeBonus ? 2 : 0;
  OpenWith(WinReward{.coinReward = 40,
                     .total = 40 + moves + c.stars,
                     .moves = moves,
                     .haveCoinMove = c.timeBonus,
                     .starCount = c.stars});
  EXPECT_EQ(CountUp(), Texts(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Stars, StarStepsTest,
    ::testing::Values(StarCase{"One", 1, false, {40, 41}}, StarCase{"Three", 3, false, {40, 43}},
                      StarCase{"Four", 4, false, {40, 44}},
                      StarCase{"EightInTwoStepsOfFour", 8, false, {40, 44, 48}},
                      StarCase{"NineInTwoStepsOfFourThenTheRest", 9, false, {40, 44, 48, 49}},
                      StarCase{"AfterTheTimeBonus", 3, true, {40, 41, 42, 45}}),
    testing_support::CaseName());

// A long chain's stars (its n-th match earns n) and a long level's time bonus run to thousands:
// each count-up then takes forty steps, so the page is ready within seconds, and ends on the
// total.
TEST_F(WinPageTest, ALargeRewardCountsUpInFortyStepsPerPart) {
  const int32_t moves = 300;
  const int32_t stars = 5050;  // a chain of a hundred matches
  OpenWith(WinReward{.coinReward = 40,
                     .total = 40 + moves + stars,
                     .moves = moves,
                     .haveCoinMove = true,
                     .starCount = stars});
  std::vector<int> shown{40};
  for (int i = 1; i <= 40; ++i) shown.push_back(40 + (moves / 40) * i);
  shown.push_back(40 + moves);
  for (int i = 1; i <= 40; ++i) shown.push_back(40 + moves + (stars / 40) * i);
  shown.push_back(40 + moves + stars);
  EXPECT_EQ(CountUp(), Texts(shown));
}

// With no second left the session's total holds the base reward and the stars, and the number
// counts up to it: continue credits that total, not the base reward alone.
TEST_F(WinPageTest, WithNoSecondLeftContinueCreditsTheTotalItShows) {
  OpenWith(WinReward{.coinReward = 40, .total = 45, .haveCoinMove = false, .starCount = 5});
  EXPECT_EQ(CountUp().back(), "45");
  const int32_t coins = Coins();
  Continue();
  EXPECT_EQ(Coins(), coins + 45);
}

TEST_F(WinPageTest, ContinueIsIgnoredDuringTheCountAndCreditsOnceWhenPressedTwice) {
  OpenWith(
      WinReward{.coinReward = 40, .total = 46, .moves = 2, .haveCoinMove = true, .starCount = 4});
  const int32_t coins = Coins();
  Press(Win(), "Continue");  // the time bonus is still counting
  Seconds(1.3f);
  EXPECT_TRUE(Win().canContune);
  EXPECT_FALSE(Win().canContuneStarComplete);
  Press(Win(), "Continue");  // the stars are still counting
  EXPECT_FALSE(Win().cantClick);
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(Plays("ClickButton"), 0u);
  CountUp();

  host::Button& button = ButtonOn(Win().GetObject(), "Continue");
  const host::Vec2 at = button.GetRectTransform().ScreenRect().Center();
  Pointer().Tap(at).Tap(at);  // twice, while the page closes
  PlayPointer();
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() == nullptr; }, 120));
  Frames(30);
  EXPECT_EQ(Coins(), coins + 46);
  EXPECT_EQ(Plays("ClickButton"), 1u);
  EXPECT_EQ(loadedScenes.back(), "Menu");
}

TEST_F(WinPageTest, EscapeDoesNotLeaveTheWinPage) {
  OpenWith(WinReward{});
  Pointer().TapKey(host::Key::Escape);
  PlayPointer(30);
  EXPECT_TRUE(Win().IsShown());
  EXPECT_FALSE(Win().cantClick);
}

}  // namespace
