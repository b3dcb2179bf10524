// The intro page of the menu: a tap on the next level's node on the map offers that level on
// it; Play pays the level's cost once and starts it.
#include "screens/pages/IntroPage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PageTestSupport.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "support/CaseNames.h"

namespace {

using game_test::MakeLevel;

class IntroPageTest : public page_test::PageTest {
 protected:
  // A catalogue of `count` small levels, and a returning player whose next level is `next`.
  void BootWithNextLevel(int32_t count, int32_t next, GameMode mode = GameMode::Normal) {
    std::vector<LevelDataBase::Level> levels;
    for (int32_t i = 0; i < count; ++i)
      levels.push_back(MakeLevel("Level " + std::to_string(i + 1), 2, 2));
    UseCatalogue(std::move(levels));
    BootToMenu(mode, next);
    Frames(1);
    OfferNextLevel();
  }

  // Play, pressed.
  void PressPlay() { Press(Intro(), "Play"); }
};

TEST_F(IntroPageTest, ATapOnTheNextNodeOffersItsLevelWithItsTimeAndCost) {
  BootWithNextLevel(8, 6);
  IntroPage& intro = Intro();
  ASSERT_TRUE(intro.IsShown());
  EXPECT_EQ(TextOf(intro.LevelText), "Level 7");
  EXPECT_EQ(TextOf(intro.GoldenTimeText), "0:30");  // 2 pairs in mode Normal
  const int32_t cost = Economy().GetLevelCoin(6);
  EXPECT_EQ(intro.costCoin, cost);
  EXPECT_EQ(TextOf(intro.CostText), "Cost:      " + std::to_string(cost));
}

TEST_F(IntroPageTest, APlayerWhoHasDoneEveryLevelIsOfferedTheLast) {
  BootWithNextLevel(3, 3);
  EXPECT_EQ(TextOf(Intro().LevelText), "Level 3");
}

// The time limit is the session's: 30 × ⌈k × N / 30⌉ s, k = 4 in pairs and 6 in triples.
struct TimeCase {
  std::string name;
  size_t pairs;
  GameMode mode;
  std::string text;
};

void PrintTo(const TimeCase& c, std::ostream* os) {
  *os << c.name;
}

class IntroTimeTest : public IntroPageTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(IntroTimeTest, ShowsTheLevelsTimeLimit) {
  UseCatalogue({MakeLevel("Level 1", 1, 1), MakeLevel("Level 2", GetParam().pairs, 2)});
  BootToMenu(GetParam().mode, 1);
  Frames(1);
  OfferNextLevel();
  EXPECT_EQ(TextOf(Intro().GoldenTimeText), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, IntroTimeTest,
    ::testing::Values(TimeCase{"TwentyFivePairs", 25, GameMode::Normal, "2:00"},
                      TimeCase{"AnHourOfPairs", 900, GameMode::Normal, "60:00"},
                      TimeCase{"JustOverAnHour", 901, GameMode::Normal, "1:0:30"},
                      TimeCase{"TwentyPairEntriesInTriples", 20, GameMode::Tripple, "2:00"}),
    testing_support::CaseName());

TEST_F(IntroPageTest, PlayPressedTwiceChargesOnceAndStartsTheLevel) {
  BootWithNextLevel(8, 6);
  const int32_t cost = Economy().GetLevelCoin(6);
  ASSERT_GT(cost, 0);
  SetCoins(1000);
  const host::Vec2 play =
      ButtonOn(Intro().GetObject(), "Play").GetRectTransform().ScreenRect().Center();
  Pointer().Tap(play).Tap(play);
  PlayPointer();
  EXPECT_EQ(Coins(), 1000 - cost);
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() != nullptr; }, 120));
  EXPECT_EQ(Coins(), 1000 - cost);
  EXPECT_EQ(MainManager::Instance()->CurrentLevelIndex, 6);
  EXPECT_EQ(loadedScenes.back(), "GamePlay");
}

TEST_F(IntroPageTest, PlayWithTooFewCoinsLeavesThePageOpenAndChargesNothing) {
  BootWithNextLevel(8, 6);
  const int32_t cost = Economy().GetLevelCoin(6);
  SetCoins(cost - 1);
  PressPlay();
  Seconds(1.0f);
  EXPECT_TRUE(Intro().IsShown());
  EXPECT_FALSE(Intro().cantClick);
  EXPECT_EQ(Coins(), cost - 1);
  EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Menu);

  SetCoins(cost);  // exactly the price: paid, and nothing left
  PressPlay();
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() != nullptr; }, 120));
  EXPECT_EQ(Coins(), 0);
}

TEST_F(IntroPageTest, ClosedItLeavesTheMapOpenForTheNextTap) {
  BootWithNextLevel(8, 2);
  Press(Intro(), "Close");
  Seconds(0.6f);
  EXPECT_FALSE(Intro().IsShown());
  EXPECT_TRUE(MainMenu::Instance()->CanMoveCurved());
  TapNode(1);  // a done level is offered again
  ASSERT_TRUE(Intro().IsShown());
  EXPECT_EQ(TextOf(Intro().LevelText), "Level 2");
  EXPECT_FALSE(Intro().cantClick);
}

TEST_F(IntroPageTest, EscapeClosesIt) {
  BootWithNextLevel(8, 2);
  Pointer().TapKey(host::Key::Escape);
  PlayPointer();
  EXPECT_TRUE(Intro().cantClick);
  Seconds(0.6f);
  EXPECT_FALSE(Intro().IsShown());
}

// A player leaving a level lands on the map, whose next node offers the level again.
TEST_F(IntroPageTest, LeavingALevelLandsOnTheMapAtTheSameLevel) {
  BootWithNextLevel(8, 2);
  SetCoins(1000);
  PressPlay();
  ASSERT_TRUE(RunUntil([] {
    return GamePlay::Instance() != nullptr &&
           GamePlay::Instance()->CurrentState == GameState::GamePlay && CurtainGone();
  }));
  PressPause();
  Press(*Pause()._page, "Menu");
  ASSERT_TRUE(RunUntil(
      [this] {
        const host::SceneInfo* scene = engine->Scenes().ActiveScene();
        return scene != nullptr && scene->name == "Menu" && CurtainGone();
      },
      240));
  Frames(1);
  EXPECT_FALSE(Intro().IsShown());
  EXPECT_FLOAT_EQ(MapCamera().Z(), 10.0f);
  OfferNextLevel();
  EXPECT_EQ(TextOf(Intro().LevelText), "Level 3");
}

}  // namespace
