// The play screen's clock over the real session: what its label says for the seconds left, when
// it reports the end, how a purchase of time re-arms it, and its run-down for the win page.
#include "screens/pages/GameTimePage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PageTestSupport.h"
#include "host/Animator.h"
#include "host/UIText.h"
#include "support/CaseNames.h"

namespace {

struct ClockCase {
  std::string name;
  float secondsLeft;  // after the frame
  std::string label;
  bool ended;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.name;
}

class ClockLabelTest : public page_test::PageTest,
                       public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockLabelTest, ShowsTheRoundedSecondsAndReportsTheEndInTheSameFrame) {
  const ClockCase& c = GetParam();
  GamePlay& session = StartKinds(2, GameMode::Normal);
  // A running tutorial holds the session's countdown, so the seconds stay exactly these.
  session.IsTutorial = true;
  session._gameTime = c.secondsLeft;

  Frames(1);

  EXPECT_EQ(session.GetTime(), c.secondsLeft);
  EXPECT_EQ(page_test::PageTest::TextOf(Clock().GoldenTimeText), c.label);
  EXPECT_EQ(Clock().isEnd, c.ended);
  EXPECT_EQ(session.CurrentState, c.ended ? GameState::OutOfTime : GameState::GamePlay);
  EXPECT_EQ(OutOfTime().IsShown(), c.ended);
}

INSTANTIATE_TEST_SUITE_P(
    SecondsLeft, ClockLabelTest,
    ::testing::Values(ClockCase{"AnHour", 3600.0f, "60:00", false},
                      ClockCase{"AnHourAMinuteASecond", 3661.0f, "1:1:01", false},
                      ClockCase{"OneAndAHalfRoundsToTwo", 1.5f, "0:02", false},
                      ClockCase{"HalfASecondRoundsToEvenZero", 0.5f, "0:00", true},
                      ClockCase{"PointFourRoundsToZero", 0.4f, "0:00", true}),
    testing_support::CaseName());

class GameTimePageTest : public page_test::PageTest {};

TEST_F(GameTimePageTest, OpensWithTheLevelsSecondsAndItsBonusBadgeHidden) {
  GamePlay& session = StartKinds(3, GameMode::Normal, 0.0f);
  ASSERT_TRUE(Clock().GetObject().ActiveSelf());
  EXPECT_EQ(TextOf(Clock().GoldenTimeText),
            GamePlay::GetTimeString(host::RoundToInt(session.GetTime())));
  ASSERT_NE(Clock().GoldenBonusObj, nullptr);
  EXPECT_FALSE(Clock().GoldenBonusObj->ActiveSelf());
}

TEST_F(GameTimePageTest, IsHiddenOnATutorialLevel) {
  UseCatalogue({game_test::MakeLevel("Level 1", 2, 2, true)});
  StartLevel(0, GameMode::Normal, 0.5f);
  EXPECT_FALSE(Clock().GetObject().ActiveSelf());
}

// Bought time re-arms the ended clock: the label shows the new seconds in the frame of the
// purchase, and the clock reports again when they run out.
TEST_F(GameTimePageTest, ATimePurchaseReArmsTheClockInTheSameFrame) {
  GamePlay& session = StartKinds(2, GameMode::Normal);
  RunOutOfTime(session);
  ASSERT_TRUE(Clock().isEnd);
  ASSERT_EQ(TextOf(Clock().GoldenTimeText), "0:00");
  SetCoins(Economy().TIME_BUY_PRICE);

  // Frame by frame through the tap on Buy: the frame that takes the coins shows the time.
  Pointer().Tap(ButtonOn(OutOfTime().GetObject(), "Buy").GetRectTransform().ScreenRect().Center());
  ASSERT_TRUE(RunUntil([] { return Coins() == 0; }, 5));
  const int32_t bought = host::RoundToInt(session.GetTime());
  EXPECT_GE(bought, Economy().TIME_BUY_VALUE);
  EXPECT_FALSE(Clock().isEnd);
  EXPECT_EQ(TextOf(Clock().GoldenTimeText), GamePlay::GetTimeString(bought));

  ASSERT_TRUE(RunUntil([&] { return session.CurrentState == GameState::GamePlay; }, 60));
  EXPECT_FALSE(OutOfTime().IsShown());
  EXPECT_FALSE(session.IsPuase);
  RunOutOfTime(session);
  EXPECT_EQ(session.CurrentState, GameState::OutOfTime);
}

TEST_F(GameTimePageTest, RunsDownToZeroAndStaysThereWhileTheSecondsLeftStand) {
  GamePlay& session = StartKinds(2, GameMode::Normal);
  session.CurrentState = GameState::Win;  // the clock stands still, as after a win
  session._gameTime = 45.0f;
  Frames(1);
  ASSERT_EQ(Clock()._time, 45);
  int ended = 0;
  Clock().GoToZero(1.0f, [&ended] { ++ended; });
  ASSERT_NE(Clock().MoveTextAnimator, nullptr);
  EXPECT_TRUE(Clock().MoveTextAnimator->GetBool("Dance"));

  Seconds(0.5f);
  const std::string halfway = TextOf(Clock().GoldenTimeText);
  EXPECT_TRUE(halfway == "0:22" || halfway == "0:23" || halfway == "0:21") << halfway;
  EXPECT_EQ(ended, 0);
  Seconds(0.6f);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(TextOf(Clock().GoldenTimeText), "0:00");
  EXPECT_FALSE(Clock().MoveTextAnimator->GetBool("Dance"));
  Seconds(1.0f);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(TextOf(Clock().GoldenTimeText), "0:00");
  EXPECT_FLOAT_EQ(session.GetTime(), 45.0f);
  EXPECT_FALSE(Clock().isEnd);  // the seconds left are not gone: no end is reported
}

}  // namespace
