// The play session controller in the real play scene: the move limit and the clock a level
// gets, how taps count moves, the win reward, the out-of-moves and out-of-time states, the
// intro and where the items are dropped. Plus the shared time formatter and easing function.
#include "core/GamePlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "core/CameraManager.h"
#include "core/Hole.h"
#include "core/Informations.h"
#include "core/Item.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "core/SlotsManager.h"
#include "host/Physics.h"
#include "host/Time.h"
#include "support/CaseNames.h"

namespace {

using game_test::MakeLevel;

// ---------------------------------------------------------------------------------------------
// Time formatter and easing: pure functions.

struct TimeStringCase {
  int32_t seconds;
  const char* text;
};

// GoogleTest finds PrintTo through the argument's namespace, so it has to stay in the same unnamed
// namespace as the struct it prints. The same holds for the other PrintTo overloads below.
void PrintTo(const TimeStringCase& c, std::ostream* os) {
  *os << c.seconds << " s";
}

class TimeStringTest : public ::testing::TestWithParam<TimeStringCase> {};

TEST_P(TimeStringTest, MinutesAreNotPaddedSecondsAre) {
  EXPECT_EQ(GamePlay::GetTimeString(GetParam().seconds), GetParam().text);
}

// The hour field appears only above 3600 s: 3600 still reads "60:00", while 3601 reads "1:0:01".
// Minutes stay unpadded even behind an hour, so 7322 = 2 x 3600 + 2 x 60 + 2 gives "2:2:02".
INSTANTIATE_TEST_SUITE_P(Seconds, TimeStringTest,
                         ::testing::Values(TimeStringCase{0, "0:00"}, TimeStringCase{5, "0:05"},
                                           TimeStringCase{59, "0:59"}, TimeStringCase{60, "1:00"},
                                           TimeStringCase{75, "1:15"}, TimeStringCase{600, "10:00"},
                                           TimeStringCase{3600, "60:00"},
                                           TimeStringCase{3601, "1:0:01"},
                                           TimeStringCase{7322, "2:2:02"}),
                         testing_support::PrintedName());

// The mode is kept as a plain int so that the table can hold values outside the named modes, such
// as 7 and -1. The test casts it to RiroEaseMode at the call.
struct EaseCase {
  float flow;
  int ease;
  float want;
};

void PrintTo(const EaseCase& c, std::ostream* os) {
  // The order must match the mode numbers, because the ease value is the index here.
  static constexpr const char* NAMES[] = {"Linear", "CubicIn", "CubicOut", "CubicInOut"};
  // The range check keeps the table's modes 7 and -1 from indexing outside NAMES; they print as
  // "unknown ease 7 at 0.5" and the like.
  if (c.ease >= 0 && c.ease < 4) {
    *os << NAMES[c.ease];
  } else {
    *os << "unknown ease " << c.ease;
  }
  *os << " at " << c.flow;
}

class EaseFlowTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseFlowTest, FollowsItsCurve) {
  EXPECT_NEAR(GamePlay::GetEaseFlow(GetParam().flow, static_cast<RiroEaseMode>(GetParam().ease)),
              GetParam().want, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseFlowTest,
                         ::testing::Values(EaseCase{0.5f, 3, 0.5f},  // CubicInOut, the middle
                                           EaseCase{0.25f, 3,
                                                    0.0625f},  // CubicInOut, first half: 4 x^3
                                           EaseCase{0.75f, 3, 0.9375f},  // CubicInOut, second half
                                           EaseCase{1.0f, 3, 1.0f},      // CubicInOut, the end
                                           EaseCase{0.3f, 0, 0.3f},      // Linear
                                           EaseCase{1.5f, 0, 1.5f},      // no clamping
                                           EaseCase{0.5f, 1, 0.125f},    // CubicIn
                                           EaseCase{0.5f, 2, 0.875f},    // CubicOut: (x - 1)^3 + 1
                                           EaseCase{0.0f, 2, 0.0f},      // CubicOut, the start
                                           EaseCase{0.5f, 7, 0.0f},      // unknown mode
                                           EaseCase{0.9f, -1, 0.0f}),    // unknown mode
                         testing_support::PrintedName());

// ---------------------------------------------------------------------------------------------
// The session in the play scene.

class GamePlayTest : public game_test::GameTest {
 protected:
  // One level of `kinds` kinds in both lists.
  GamePlay& Start(size_t kinds, GameMode mode, float settle = 2.0f) {
    // Both lists get the same length, so a test sees `kinds` matches whichever list its mode
    // reads. The catalogue has to be in place before the level starts, since the session builds
    // its matches from it.
    UseCatalogue({MakeLevel("Level 1", kinds, kinds)});
    return StartLevel(0, mode, settle);
  }

  // Expected rewards and purchase sizes are read from the same table that UseEconomy edits, so
  // these checks follow a changed table instead of repeating its numbers.
  const Informations& Economy() const { return Informations::Instance(); }

  // The items of kind `id`, in match order.
  static std::vector<Item*> OfKind(const GamePlay& session, int32_t id) {
    // The id doubles as the index into Matches, a rule that LimitsTest checks. There is no range
    // check here, so callers must pass an id below the number of kinds.
    std::vector<Item*> items;
    for (const auto& ref : session.Matches[static_cast<size_t>(id)].Items)
      items.push_back(ref.Get());
    return items;
  }

  // Taps both items of a pair and lets the hole carry them off.
  void MatchPair(GamePlay& session, int32_t id) {
    // Works for Normal mode, where a kind has two items and the hole exists. The pauses are
    // simulated time: the match is recorded during the carry-off and not at the second tap, so a
    // caller may rely on it only after the last wait.
    const std::vector<Item*> pair = OfKind(session, id);
    session.TapOnItem(pair[0]);
    Seconds(0.6f);
    session.TapOnItem(pair[1]);
    Seconds(1.5f);
  }
};

// The move limit and the clock a level gets from its lists.
struct LimitCase {
  std::string name;
  GameMode mode;
  size_t pairs;    // entries of the pair list
  size_t triples;  // entries of the triple list
  // Two moves per pair or three per triple, plus five spare: 10 pairs give 25 and 8 triples give
  // 29.
  int32_t maxMove;
  // Worked out from the number of pair entries, in Tripple mode too; see the table below for cases
  // where the two lists would give different clocks.
  float seconds;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.name;
}

class LimitsTest : public GamePlayTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitsTest, MoveLimitAndClockFollowTheKindCounts) {
  const LimitCase& c = GetParam();
  UseCatalogue({MakeLevel("Level 1", c.pairs, c.triples)});

  // OpenLevel returns while the intro is still on, so the limits are checked before a tap or a
  // running clock can change them.
  GamePlay& session = OpenLevel(0, c.mode);

  EXPECT_EQ(session.CurrentState, GameState::Intro);
  EXPECT_EQ(session.MaxMove, c.maxMove);
  // GetMoves is what is left, MaxMove minus moveCount, so it equals the limit while no move has
  // been made.
  EXPECT_EQ(session.GetMoves(), c.maxMove);
  EXPECT_TRUE(session.CanMove());
  EXPECT_FLOAT_EQ(session.GetTime(), c.seconds);
  // The mode decides which list becomes matches: pairs in Normal, triples in Tripple. The two
  // lengths differ in most rows of the table, so reading the wrong list shows up in the count.
  const size_t kinds = c.mode == GameMode::Normal ? c.pairs : c.triples;
  // An assertion rather than an expectation, because the loop below indexes Matches up to this
  // count.
  ASSERT_EQ(session.Matches.size(), kinds);
  for (size_t id = 0; id < kinds; ++id) {
    const GamePlay::Match& match = session.Matches[id];
    EXPECT_EQ(match.ID, static_cast<int32_t>(id));
    EXPECT_FALSE(match.IsDone);
    ASSERT_EQ(match.Items.size(), c.mode == GameMode::Normal ? 2u : 3u);
    const auto& kind = c.mode == GameMode::Normal
                           ? LevelDataBase::Instance().Levels[0].Items[id]
                           : LevelDataBase::Instance().Levels[0].TrippleItems[id];
    for (size_t j = 0; j < match.Items.size(); ++j) {
      ASSERT_TRUE(match.Items[j]);
      EXPECT_EQ(match.Items[j]->ID, static_cast<int32_t>(id));
      // The object name joins the kind's name, the match id and the item's place in the match, so
      // the second item of kind 0 ends in "-0-1".
      EXPECT_EQ(match.Items[j]->GetObject().Name(),
                kind + "-" + std::to_string(id) + "-" + std::to_string(j));
    }
  }
}

// The last two rows separate the lists. Twenty pair entries at 6 s each make 120 s although the 6
// triples played would need only 36 s, and 16 entries make 96 s, rounded up to 120. The move limit
// still follows the triples: 6 x 3 + 5 = 23 and 2 x 3 + 5 = 11.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LimitsTest,
    ::testing::Values(LimitCase{"TenPairs", GameMode::Normal, 10, 6, 25, 60.0f},
                      LimitCase{"ElevenPairs", GameMode::Normal, 11, 6, 27, 60.0f},
                      LimitCase{"ThreePairs", GameMode::Normal, 3, 3, 11, 30.0f},
                      LimitCase{"EightTriplesTenPairEntries", GameMode::Tripple, 10, 8, 29, 60.0f},
                      LimitCase{"TwentyPairEntriesInTripple", GameMode::Tripple, 20, 6, 23, 120.0f},
                      LimitCase{"SixteenPairEntriesInTripple", GameMode::Tripple, 16, 2, 11,
                                120.0f}),
    testing_support::CaseName());

// Each kind is worth 4 s in Normal and 6 s in Tripple, and the sum is rounded up to the next
// multiple of 30. An exact multiple stays as it is, and no kinds means no time.
TEST(GameTimeForTest, IsAWholeNumberOfHalfMinutes) {
  EXPECT_FLOAT_EQ(GamePlay::GameTimeFor(GameMode::Normal, 0), 0.0f);
  EXPECT_FLOAT_EQ(GamePlay::GameTimeFor(GameMode::Normal, 7), 30.0f);   // 28 s
  EXPECT_FLOAT_EQ(GamePlay::GameTimeFor(GameMode::Normal, 8), 60.0f);   // 32 s
  EXPECT_FLOAT_EQ(GamePlay::GameTimeFor(GameMode::Tripple, 5), 30.0f);  // 30 s exactly
  EXPECT_FLOAT_EQ(GamePlay::GameTimeFor(GameMode::Tripple, 6), 60.0f);  // 36 s
}

TEST_F(GamePlayTest, AReservedItemsTapCountsNoMoveAWrongOneCountsOne) {
  GamePlay& session = Start(3, GameMode::Normal);
  const std::vector<Item*> pair = OfKind(session, 0);
  Item* wrong = OfKind(session, 1)[0];
  int moves = 0;
  // Counts the event separately from moveCount, so the test can show that the event fires once per
  // counted move and stays silent for taps on reserved items.
  session.onMakeMove().Add([&moves] { ++moves; });

  session.TapOnItem(pair[0]);
  EXPECT_EQ(session.moveCount, 1);
  ASSERT_TRUE(pair[0]->IsReserved());

  session.TapOnItem(wrong);  // the hole refuses it; the move counts all the same
  EXPECT_EQ(session.moveCount, 2);
  EXPECT_FALSE(wrong->IsReserved());
  EXPECT_EQ(session.m_hole->FirstItem.Get(), pair[0]);
  EXPECT_EQ(Plays("WrongMatch"), 1u);

  session.TapOnItem(pair[1]);  // completes the pair: both reserved now
  EXPECT_EQ(session.moveCount, 3);
  // No frame has run since the tap, so the reservation happens inside TapOnItem itself. That is
  // what makes the next two taps harmless even while the items are still on their way.
  ASSERT_TRUE(pair[1]->IsReserved());
  session.TapOnItem(pair[0]);  // reserved: no move
  session.TapOnItem(pair[1]);
  EXPECT_EQ(session.moveCount, 3);
  EXPECT_EQ(moves, 3);
  EXPECT_EQ(session.GetMoves(), session.MaxMove - 3);
  // Reserving the pair does not complete the match; mathedCount and IsDone are checked only after
  // the carry-off has had time to finish.
  Seconds(1.5f);
  EXPECT_EQ(session.mathedCount, 1);
  EXPECT_TRUE(session.Matches[0].IsDone);
}

TEST_F(GamePlayTest, TapsInModeTrippleCountNoMove) {
  GamePlay& session = Start(3, GameMode::Tripple);
  // One item from each of two kinds, so no triple forms and both items are still in the bar when
  // it is counted.
  session.TapOnItem(OfKind(session, 0)[0]);
  session.TapOnItem(OfKind(session, 1)[0]);
  Seconds(0.5f);
  EXPECT_EQ(session.moveCount, 0);
  ASSERT_NE(session.m_slots, nullptr);
  EXPECT_EQ(session.m_slots->CurrentItems.size(), 2u);
  EXPECT_EQ(session.m_hole, nullptr);  // the hole is removed in this mode
}

// A level that has ended one way does not end the other way after it.
TEST_F(GamePlayTest, AGameOverIsFinalEvenWhenEveryKindIsMatchedAfterIt) {
  // Eight kinds allow seven taps on seven different kinds: the bar fills without a triple being
  // completed, and the level is still not fully matched.
  GamePlay& session = Start(8, GameMode::Tripple);
  for (int32_t id = 0; id < 7; ++id) session.TapOnItem(OfKind(session, id)[0]);
  ASSERT_EQ(session.CurrentState, GameState::GameOver);  // seven kinds fill the bar

  // Matches that land after the bar has filled (a carry-off or a power-up finishing late).
  for (size_t id = 0; id < session.Matches.size(); ++id) {
    // Calls the match handler directly for all eight kinds, which brings mathedCount up to the
    // number of matches. In a level still in play that would be a win, so the GameOver state is
    // the only thing holding it back.
    session.ItemMatched(static_cast<int32_t>(id), host::Vec3(0.0f));
  }
  ASSERT_EQ(session.mathedCount, static_cast<int32_t>(session.Matches.size()));
  Seconds(1.0f);  // past the win's 0.5 s delay

  EXPECT_EQ(session.CurrentState, GameState::GameOver);
  EXPECT_FALSE(session.HasWon);
  // The level's saved progress must stay untouched as well; a late win would mark it done and
  // unlock the next one.
  EXPECT_FALSE(LevelDataBase::Instance().Levels[0].IsDone());
  EXPECT_EQ(Plays("Win"), 0u);
}

TEST_F(GamePlayTest, AWinIsFinalEvenWhenTheBarReportsFullAfterIt) {
  GamePlay& session = Start(1, GameMode::Tripple);
  // With a single kind, its three taps complete the level.
  for (Item* item : OfKind(session, 0)) session.TapOnItem(item);
  ASSERT_TRUE(RunUntil([&] { return session.CurrentState == GameState::Win; }));

  // Lands in the gap between the Win state and the reward half a second later. The reward must
  // still be paid after this call, so it may neither change the state nor cancel the pending win.
  session.GoGameOver();

  EXPECT_EQ(session.CurrentState, GameState::Win);
  ASSERT_TRUE(RunUntil([&] { return session.HasWon; }, 60));
  EXPECT_TRUE(LevelDataBase::Instance().Levels[0].IsDone());
  EXPECT_EQ(Plays("Win"), 1u);
}

TEST_F(GamePlayTest, TheMoveThatReachesTheLimitAndWinsNeverOpensOutOfMoves) {
  GamePlay& session = Start(2, GameMode::Normal);
  // 2 pairs x 2 + 5 spare moves. The tap sequence below is counted out against exactly this limit.
  ASSERT_EQ(session.MaxMove, 9);
  Item* b = OfKind(session, 1)[0];
  session.TapOnItem(OfKind(session, 0)[0]);          // move 1
  for (int i = 0; i < 5; ++i) session.TapOnItem(b);  // moves 2-6, all refused
  session.TapOnItem(OfKind(session, 0)[1]);          // move 7: the first pair
  Seconds(1.5f);
  ASSERT_EQ(session.mathedCount, 1);
  session.TapOnItem(OfKind(session, 1)[0]);  // move 8
  Seconds(0.6f);
  session.TapOnItem(OfKind(session, 1)[1]);  // move 9 = MaxMove, and the last pair
  ASSERT_EQ(session.moveCount, session.MaxMove);

  // The state is checked before each frame and not just at the end, so a page that opened briefly
  // and was then replaced by the win would still fail the test.
  for (int frame = 0; frame < 240; ++frame) {
    ASSERT_NE(session.CurrentState, GameState::MaxMoves) << "frame " << frame;
    engine->RunFrame(FRAME);
  }
  EXPECT_EQ(session.CurrentState, GameState::Win);
  EXPECT_TRUE(session.HasWon);
  EXPECT_EQ(session.mathedCount, 2);
}

TEST_F(GamePlayTest, OutOfMovesOpensAfterTheLastMoveAndClosesToTheMenuOrBackToPlay) {
  GamePlay& session = Start(3, GameMode::Normal);
  Item* a = OfKind(session, 0)[0];
  Item* b = OfKind(session, 1)[0];
  session.TapOnItem(a);
  // The first item stays in the hole, so every tap on b is refused and still costs a move. The
  // loop starts at 1 because the tap on a was the first move: with a limit of 11, ten taps follow.
  for (int i = 1; i < session.MaxMove; ++i) session.TapOnItem(b);
  ASSERT_EQ(session.moveCount, session.MaxMove);
  EXPECT_FALSE(session.CanMove());

  Seconds(1.4f);
  EXPECT_EQ(session.CurrentState, GameState::GamePlay);  // the page waits 1.5 s
  Seconds(0.2f);
  ASSERT_EQ(session.CurrentState, GameState::MaxMoves);

  // The clock stands still and the clock's report cannot take over the page.
  const float clock = session.GetTime();
  // 0.2 s is shown as 0, the value that opens the out-of-time state in play. Here neither the
  // running frames nor the direct call to OutOfTime may replace the open page.
  session._gameTime = 0.2f;
  session.OutOfTime();
  Seconds(0.5f);
  EXPECT_EQ(session.CurrentState, GameState::MaxMoves);
  EXPECT_FLOAT_EQ(session.GetTime(), 0.2f);
  // Puts the real time back; otherwise the clock would report out of time soon after play resumes.
  session._gameTime = clock;

  // Bought moves: back to play.
  session.OutOfMovesPage_OnBuyDone();
  EXPECT_EQ(session.MaxMove, session.moveCount + Economy().MOVE_BUY_COUNT);
  session.OutOfMovesPage_Closed();
  EXPECT_EQ(session.CurrentState, GameState::GamePlay);
  EXPECT_TRUE(session.CanMove());

  // Used up again, and closed without buying: the menu.
  while (session.CanMove()) session.TapOnItem(b);
  Seconds(1.6f);
  ASSERT_EQ(session.CurrentState, GameState::MaxMoves);
  session.OutOfMovesPage_Closed();
  // The session is gone once Instance() is null, so the reference must not be used from here on;
  // only the list of loaded scenes is read.
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() == nullptr; }));
  EXPECT_EQ(loadedScenes.back(), "Menu");
}

TEST_F(GamePlayTest, AMoveBeforeTheOutOfMovesWaitEndsRestartsIt) {
  GamePlay& session = Start(3, GameMode::Normal);
  Item* b = OfKind(session, 1)[0];
  session.TapOnItem(OfKind(session, 0)[0]);
  while (session.CanMove()) session.TapOnItem(b);
  // Stops 1.0 s into the 1.5 s wait, so the page is still pending when the moves are bought.
  Seconds(1.0f);
  session.OutOfMovesPage_OnBuyDone();  // five more moves, bought before the page opened
  session.TapOnItem(b);                // cancels the pending wait
  // Altogether 3 s after the move that used up the limit, well past the time the page would have
  // opened had the wait not been cancelled.
  Seconds(2.0f);
  EXPECT_EQ(session.CurrentState, GameState::GamePlay);
  // The flag marks a pending wait. The last tap left moves over, so it must not have started a new
  // one.
  EXPECT_FALSE(session.PlayerMoved_Wait);
}

// The win reward for the seconds left when the last kind is matched.
struct RewardCase {
  std::string name;
  float secondsLeft;
  int32_t timeBonusUnits;  // TIME_REWARD_Coin × this
  // True when the seconds left round to at least 1. It does not depend on the bonus: one second
  // left sets it although the bonus is still 0 units.
  bool haveCoinMove;
};

void PrintTo(const RewardCase& c, std::ostream* os) {
  *os << c.name;
}

class WinRewardTest : public GamePlayTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(WinRewardTest, TheTimeBonusRoundsTheSecondsLeft) {
  const RewardCase& c = GetParam();
  GamePlay& session = Start(1, GameMode::Normal);
  const LevelDataBase::Level& level = LevelDataBase::Instance().Levels[0];
  ASSERT_FALSE(level.IsDone());
  const std::vector<Item*> pair = OfKind(session, 0);
  session.TapOnItem(pair[0]);
  Seconds(0.6f);
  session.TapOnItem(pair[1]);
  ASSERT_TRUE(RunUntil([&] { return session.CurrentState == GameState::Win; }));
  EXPECT_FALSE(session.HasWon);       // the reward comes 0.5 s later
  // Written after the Win state is reached and before the reward is worked out, so the exact
  // fraction under test is what the reward sees. The last check of the test confirms that the
  // clock did not move in between.
  session._gameTime = c.secondsLeft;  // the clock has stopped with the win

  ASSERT_TRUE(RunUntil([&] { return session.HasWon; }, 60));

  const WinReward& r = session.LastWin;
  EXPECT_EQ(r.levelIndex, 0);
  EXPECT_EQ(r.coinReward, Economy().Win_Level_Normal_Coin);
  EXPECT_EQ(r.moves, Economy().TIME_REWARD_Coin * c.timeBonusUnits);
  EXPECT_EQ(r.haveCoinMove, c.haveCoinMove);
  EXPECT_EQ(r.starCount, 1) << "one match, the first of a chain";
  EXPECT_EQ(r.total, r.coinReward + r.moves + r.starCount);
  EXPECT_TRUE(level.IsDone());
  // Winning level 0 moves progress on to 1 although the catalogue holds a single level, so this
  // index can equal the number of levels.
  EXPECT_EQ(LevelDataBase::Instance().CurrentLevel(), 1);
  EXPECT_EQ(Plays("Win"), 1u);
  EXPECT_FLOAT_EQ(session.GetTime(), c.secondsLeft);
}

// The bonus is the seconds left divided by 15, rounded to the nearest whole number with ties going
// to the even one: 22.5 / 15 = 1.5 gives 2, and 37.5 / 15 = 2.5 also gives 2. The seconds are not
// rounded first; 37.5 would then become 38 and give 3.
INSTANTIATE_TEST_SUITE_P(
    SecondsLeft, WinRewardTest,
    ::testing::Values(RewardCase{"UnderHalfASecond", 0.4f, 0, false},
                      RewardCase{"HalfASecondRoundsToEven", 0.5f, 0, false},
                      RewardCase{"OneSecond", 1.0f, 0, true},
                      RewardCase{"FortyFourPointSix", 44.6f, 3, true},
                      RewardCase{"OneAndAHalfQuartersRoundsUp", 22.5f, 2, true},
                      RewardCase{"TwoAndAHalfQuartersRoundsDown", 37.5f, 2, true},
                      RewardCase{"AMinute", 60.0f, 4, true}),
    testing_support::CaseName());

// Rewards of tables at and beyond their ranges, and of clocks far beyond any level's: each sum
// saturates at the wallet's maximum instead of wrapping.
struct RewardOverflowCase {
  std::string name;
  int32_t winCoin;
  int32_t timeRewardCoin;
  float secondsLeft;
};

void PrintTo(const RewardOverflowCase& c, std::ostream* os) {
  *os << c.name;
}

class WinRewardOverflowTest : public GamePlayTest,
                              public ::testing::WithParamInterface<RewardOverflowCase> {};

TEST_P(WinRewardOverflowTest, SumsSaturateAtTheWalletsMaximum) {
  const RewardOverflowCase& c = GetParam();
  // The table is changed before the session starts, so the whole level runs with these rewards.
  UseEconomy([&](Informations& t) {
    t.Win_Level_Normal_Coin = c.winCoin;
    t.TIME_REWARD_Coin = c.timeRewardCoin;
  });
  GamePlay& session = Start(1, GameMode::Normal);
  const std::vector<Item*> pair = OfKind(session, 0);
  session.TapOnItem(pair[0]);
  Seconds(0.6f);
  session.TapOnItem(pair[1]);
  ASSERT_TRUE(RunUntil([&] { return session.CurrentState == GameState::Win; }));
  session._gameTime = c.secondsLeft;
  ASSERT_TRUE(RunUntil([&] { return session.HasWon; }, 60));

  // The exact sums, in 64 bits: quarters of the clock left, times the reward, plus the base and
  // the stars.
  const WinReward& r = session.LastWin;
  // The division is done in float and only then widened. nearbyint uses the default rounding mode,
  // ties to even, which is the rounding the reward cases above expect.
  const double quarters = std::nearbyint(static_cast<double>(c.secondsLeft / 15.0f));
  // The product is capped while it is still a double. Converting something like 1e30 / 15 x 2
  // straight to an integer would be undefined behaviour.
  const int64_t moves = static_cast<int64_t>(
      std::min(static_cast<double>(c.timeRewardCoin) * quarters, static_cast<double>(INT32_MAX)));
  // Adding in 64 bits keeps the test's own sum from wrapping before it is capped.
  const int64_t total = std::min<int64_t>(int64_t{c.winCoin} + moves + r.starCount, INT32_MAX);
  EXPECT_EQ(r.coinReward, c.winCoin);
  EXPECT_EQ(r.moves, moves);
  EXPECT_EQ(r.total, total);
  EXPECT_TRUE(r.haveCoinMove);
}

// In the third row a minute is 4 quarters, and 1073741824 x 4 = 2^32, which would wrap to 0 in 32
// bits. Its base reward is already INT32_MAX, so the bonus and the star alone would overflow the
// total too.
INSTANTIATE_TEST_SUITE_P(
    Tables, WinRewardOverflowTest,
    ::testing::Values(RewardOverflowCase{"LargestTableAnHourLeft", Informations::MAX_COINS,
                                         Informations::MAX_COINS, 3600.0f},
                      RewardOverflowCase{"LargestTableDaysOfBoughtTime", Informations::MAX_COINS,
                                         Informations::MAX_COINS, 1e9f},
                      RewardOverflowCase{"TableBeyondItsRangesAMinuteLeft", INT32_MAX, 1073741824,
                                         60.0f},
                      RewardOverflowCase{"ClockBeyondEveryInteger", 40, 2, 1e30f}),
    testing_support::CaseName());

// coinOnce is the table switch and paid the expected outcome; on a replay they are opposites.
struct ReplayCase {
  std::string name;
  bool coinOnce;
  bool paid;
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplayTest : public GamePlayTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ReplayTest, ReplayingADoneLevel) {
  UseEconomy([&](Informations& t) { t.Get_Coin_Once_Each_Level = GetParam().coinOnce; });
  UseCatalogue({MakeLevel("Level 1", 1, 1), MakeLevel("Level 2", 1, 1)});
  // Started step by step instead of through Start, because the progress has to be set after
  // booting to the menu and before PlayLevel, so that the session begins on a level already done.
  BootToMenu(GameMode::Normal);
  LevelDataBase::Instance().Levels[0].SetIsDone(true);
  LevelDataBase::Instance().SetCurrentLevel(1);
  MainManager::Instance()->CurrentMode = GameMode::Normal;
  MainManager::Instance()->PlayLevel(0);
  // Loading takes frames, so the session may not exist yet; the null check has to come before its
  // state is read.
  ASSERT_TRUE(RunUntil([] {
    return GamePlay::Instance() != nullptr &&
           GamePlay::Instance()->CurrentState == GameState::GamePlay;
  }));
  GamePlay& session = *GamePlay::Instance();
  Seconds(1.5f);

  MatchPair(session, 0);
  ASSERT_TRUE(RunUntil([&] { return session.HasWon; }));

  const WinReward& r = session.LastWin;
  if (GetParam().paid) {
    EXPECT_EQ(r.coinReward, Economy().Win_Level_Normal_Coin);
    EXPECT_TRUE(r.haveCoinMove);
    // Strictly greater, because a paid replay adds the time bonus and stars on top of the base
    // reward.
    EXPECT_GT(r.total, r.coinReward);
  } else {
    // With the once-per-level switch on, a replay pays nothing at all: the time bonus and the star
    // of the match are dropped along with the base coins, and haveCoinMove is false even though
    // time is left.
    EXPECT_EQ(r.coinReward, 0);
    EXPECT_EQ(r.total, 0);
    EXPECT_EQ(r.moves, 0);
    EXPECT_FALSE(r.haveCoinMove);
    EXPECT_EQ(r.starCount, 0);
  }
  EXPECT_TRUE(LevelDataBase::Instance().Levels[0].IsDone());
  // Progress stays at 1; replaying an earlier level must not advance it a second time.
  EXPECT_EQ(LevelDataBase::Instance().CurrentLevel(), 1);
}

INSTANTIATE_TEST_SUITE_P(CoinOnce, ReplayTest,
                         ::testing::Values(ReplayCase{"OncePerLevel", true, false},
                                           ReplayCase{"EveryWin", false, true}),
                         testing_support::CaseName());

// The clock runs down in play; when the shown seconds reach 0 the out-of-time state opens, and
// the page's close either resumes (time bought) or leaves for the menu.
struct OutOfTimeCase {
  std::string name;
  bool buy;
};

void PrintTo(const OutOfTimeCase& c, std::ostream* os) {
  *os << c.name;
}

class OutOfTimeTest : public GamePlayTest, public ::testing::WithParamInterface<OutOfTimeCase> {};

TEST_P(OutOfTimeTest, TheClockReportsAtZeroShownSeconds) {
  // The short settle time matters little here, since the clock is read afterwards and only the
  // difference is compared.
  GamePlay& session = Start(2, GameMode::Normal, 0.5f);
  const float before = session.GetTime();
  Seconds(1.0f);
  EXPECT_NEAR(session.GetTime(), before - 1.0f, 2 * FRAME);  // counts down in play

  // One frame is added because that frame's time is taken off before the check, leaving 0.4 s,
  // which rounds to 0 shown seconds. The state therefore opens while the clock itself is still
  // above zero.
  session._gameTime = 0.4f + FRAME;  // 0.4 s after the next frame
  Frames(1);
  ASSERT_EQ(session.CurrentState, GameState::OutOfTime);
  EXPECT_NEAR(session.GetTime(), 0.4f, 1e-4f);
  EXPECT_EQ(session.ShownSeconds(), 0);
  Seconds(1.0f);
  EXPECT_NEAR(session.GetTime(), 0.4f, 1e-4f);  // stopped with the state change

  // As with moves, buying has to come before the close, which then decides between resuming and
  // leaving.
  if (GetParam().buy) session.OutOfTimePage_OnBuyDone();
  session.OutOfTimePage_Closed();
  Seconds(0.5f);
  if (GetParam().buy) {
    ASSERT_EQ(GamePlay::Instance(), &session);
    EXPECT_EQ(loadedScenes.back(), "GamePlay");
    EXPECT_EQ(session.CurrentState, GameState::GamePlay);
    // The bought time is added to the 0.4 s that were left: after half a second of play the clock
    // stands at about the bought value minus 0.1. Replacing the old time would leave it 0.5 below
    // and fail.
    EXPECT_GT(session.GetTime(), static_cast<float>(Economy().TIME_BUY_VALUE) - 0.2f);
    // The clock is armed again: it reports once more when the bought time is gone.
    session._gameTime = 0.3f;
    Frames(2);
    EXPECT_EQ(session.CurrentState, GameState::OutOfTime);
  } else {
    // The session has been destroyed on this path, so the checks go through Instance() and the
    // scene list and not through the reference.
    EXPECT_EQ(GamePlay::Instance(), nullptr);  // the shown 0 s count as no time left
    EXPECT_EQ(loadedScenes.back(), "Menu");
  }
}

INSTANTIATE_TEST_SUITE_P(Close, OutOfTimeTest,
                         ::testing::Values(OutOfTimeCase{"GiveUpWithPointFourLeft", false},
                                           OutOfTimeCase{"BuyTime", true}),
                         testing_support::CaseName());

TEST_F(GamePlayTest, ATutorialLevelHasNoClock) {
  UseCatalogue({MakeLevel("Level 1", 2, 2, true)});
  // No settle time, so the first reading comes right at the start of play.
  GamePlay& session = StartLevel(0, GameMode::Normal, 0.0f);
  const float clock = session.GetTime();
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(session.GetTime(), clock);
  // Even a clock forced to zero must not open the out-of-time state on a tutorial level.
  session._gameTime = 0.0f;
  Seconds(0.5f);
  EXPECT_EQ(session.CurrentState, GameState::GamePlay);
}

TEST_F(GamePlayTest, TheIntroHoldsTheItemsInTheAirForAFifthOfASecond) {
  UseCatalogue({MakeLevel("Level 1", 4, 4)});
  GamePlay& session = OpenLevel(0, GameMode::Tripple);
  const float builtAt = host::Time::GameTime();
  // Gravity is global physics state. The session keeps the real value here while the intro sets it
  // to zero, and must put exactly this value back when play starts.
  const host::Vec3 gravity = session.gravityTemp;
  EXPECT_LT(gravity.y, -9.0f);
  std::vector<host::Vec3> spawned;
  for (Item* item : Items()) spawned.push_back(item->GetPos());

  // Runs only frames that end before the 0.2 s mark; the small margin absorbs rounding in the
  // summed frame times, so the last checked frame cannot be the one that ends the intro.
  while (host::Time::GameTime() + FRAME < builtAt + 0.2f - 1e-4f) {
    EXPECT_EQ(host::Physics::Gravity(), host::Vec3(0.0f));
    EXPECT_EQ(session.CurrentState, GameState::Intro);
    engine->RunFrame(FRAME);
  }
  // Nothing has fallen; only items that were made overlapping have pushed each other apart.
  const std::vector<Item*> items = Items();
  size_t still = 0;
  float drop = 0.0f;
  for (size_t i = 0; i < items.size(); ++i) {
    if (glm::distance(items[i]->GetPos(), spawned[i]) < 1e-3f) ++still;
    // Signed on purpose: items pushed up and items pushed down cancel out, so the average reveals
    // a common fall rather than local pushing.
    drop += spawned[i].y - items[i]->GetPos().y;
  }
  // Four triples make 12 items, so at least 9 must not have moved.
  EXPECT_GE(still, items.size() * 3 / 4);
  EXPECT_LT(drop / static_cast<float>(items.size()), 0.02f);
  // Two frames are enough to cross the mark the loop stopped short of.
  Frames(2);
  EXPECT_EQ(session.CurrentState, GameState::GamePlay);
  EXPECT_EQ(host::Physics::Gravity(), gravity);
  Seconds(0.5f);
  float fallen = 0.0f;
  for (size_t i = 0; i < items.size(); ++i)
    fallen = std::max(fallen, spawned[i].y - items[i]->GetPos().y);
  // The largest drop is used, because items resting on others may fall much less.
  EXPECT_GT(fallen, 0.5f);
}

// Tutorial levels drop each kind at its tutorial place, side by side along x.
struct TutorialCase {
  std::string name;
  GameMode mode;
  // Distance along x from the kind's place, one entry per item in match order; its length is also
  // the expected number of items.
  std::vector<float> offsets;
};

void PrintTo(const TutorialCase& c, std::ostream* os) {
  *os << c.name;
}

class TutorialSpotsTest : public GamePlayTest,
                          public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialSpotsTest, KindsDropAtTheirTutorialPlaces) {
  UseCatalogue({MakeLevel("Level 1", 3, 3, true)});
  GamePlay& session = OpenLevel(0, GetParam().mode, true);
  ASSERT_GE(session._tutorialPlaces.size(), 3u);
  // The place index advances once per kind and not per item, so three kinds use three places in
  // either mode.
  EXPECT_EQ(session._tutorialIndexItems, 3);
  for (size_t id = 0; id < session.Matches.size(); ++id) {
    const host::Vec3 place = session._tutorialPlaces[id];
    const auto& items = session.Matches[id].Items;
    ASSERT_EQ(items.size(), GetParam().offsets.size());
    for (size_t j = 0; j < items.size(); ++j) {
      const host::Vec3 want = place + host::Vec3(GetParam().offsets[j], 0.0f, 0.0f);
      EXPECT_LT(glm::distance(items[j]->GetPos(), want), 1e-4f)
          << "kind " << id << " item " << j << " at " << items[j]->GetPos().x << ", "
          << items[j]->GetPos().y << ", " << items[j]->GetPos().z;
    }
    EXPECT_NE(logs.Find(host::LogLevel::Information, "Tutorial place " + std::to_string(id)),
              nullptr);
  }
}

// The offsets are centred on the place: a pair stands 5 units apart, and a triple stands 1.5 units
// apart with its middle item on the place itself.
INSTANTIATE_TEST_SUITE_P(Modes, TutorialSpotsTest,
                         ::testing::Values(TutorialCase{"Pairs", GameMode::Normal, {-2.5f, 2.5f}},
                                           TutorialCase{
                                               "Triples", GameMode::Tripple, {-1.5f, 0.0f, 1.5f}}),
                         testing_support::CaseName());

class RandomSpotsTest : public GamePlayTest, public ::testing::WithParamInterface<GameMode> {};

TEST_P(RandomSpotsTest, ItemsDropInsideTheFarTwoThirdsOfThePlayArea) {
  UseCatalogue({MakeLevel("Level 1", 12, 12)});
  GamePlay& session = OpenLevel(0, GetParam(), true);
  const host::Bounds area = CameraManager::Instance()->AreaBound;
  const host::Vec3 c = area.center;
  const host::Vec3 s = area.Size();
  // The spread checks at the end scale with the area's size and would mean little for an empty or
  // nearly flat one.
  ASSERT_GT(s.x, 1.0f);
  ASSERT_GT(s.z, 1.0f);
  // Leaves out the third with the lowest z. With centre 0 and depth 6 the area runs from -3 to 3
  // and the drop region from -1 to 3, which is 4 of 6.
  const float nearZ = c.z - s.z / 6.0f;
  const float farZ = c.z + s.z / 2.0f;
  constexpr float SLACK = 1e-4f;
  // Starting values far outside the play area, so the first item replaces all four.
  float lowX = 1e9f, highX = -1e9f, lowZ = 1e9f, highZ = -1e9f;
  for (Item* item : Items()) {
    const host::Vec3 p = item->GetPos();
    EXPECT_GE(p.x, area.Min().x - SLACK);
    EXPECT_LE(p.x, area.Max().x + SLACK);
    EXPECT_GE(p.z, nearZ - SLACK);
    EXPECT_LE(p.z, farZ + SLACK);
    EXPECT_GE(p.y, session.SpawnHeight - SLACK);
    // Heights vary as well, from one to five times SpawnHeight.
    EXPECT_LE(p.y, 5.0f * session.SpawnHeight + SLACK);
    lowX = std::min(lowX, p.x);
    highX = std::max(highX, p.x);
    lowZ = std::min(lowZ, p.z);
    highZ = std::max(highZ, p.z);
  }
  // Spread over the region, not heaped in one place.
  EXPECT_GT(highX - lowX, 0.5f * s.x);
  EXPECT_GT(highZ - lowZ, 0.5f * (farZ - nearZ));
}

INSTANTIATE_TEST_SUITE_P(Modes, RandomSpotsTest,
                         ::testing::Values(GameMode::Normal, GameMode::Tripple),
                         testing_support::PrintedName());

}  // namespace
