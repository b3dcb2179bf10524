// The star counter and its screen part in the real play scene: stars per match in a chain, the
// combo label and slider, stars flying from the match point to the star board, the board's
// count-down, a pool with no free star, and the star total a win hands to the reward.
#include "core/GamePlayStarSystem.h"
#include "core/StarChest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "core/GamePlay.h"
#include "core/GamePlayStarSystemUI.h"
#include "core/Item.h"
#include "core/MovingStar.h"
#include "core/StarCombo.h"
#include "host/Slider.h"
#include "host/UIText.h"
#include "support/CaseNames.h"

namespace {

using game_test::MakeLevel;

class StarSystemTest : public game_test::GameTest {
 protected:
  // A level of `kinds` kinds in both lists, past its intro.
  GamePlay& Start(GameMode mode, size_t kinds = 3) {
    UseCatalogue({MakeLevel("Level 1", kinds, kinds)});
    GamePlay& session = StartLevel(0, mode, 0.5f);
    EXPECT_NE(session._starSystem, nullptr);
    counter = session._starSystem;
    ui = counter->_ui;
    EXPECT_NE(ui, nullptr);
    return session;
  }

  std::string Label() const { return ui->_comboText->Text(); }
  std::string Board() const { return ui->_starBoardText->Text(); }
  float Slider() const { return ui->_comboSlider->Value(); }

  // Runs frames until no star of the pool is in flight.
  void LandEveryStar() {
    ASSERT_TRUE(RunUntil([this] { return ui->FreeStar() != nullptr && Flying() == 0; }));
  }
  size_t Flying() const {
    size_t flying = 0;
    for (const MovingStar* star : ui->_stars) flying += star->IsActive() ? 1 : 0;
    return flying;
  }
  // Sends every star of the pool off on a long way, so none is free for a while.
  void OccupyThePool() {
    for (MovingStar* star : ui->_stars) {
      if (!star->IsActive()) star->Active(host::Vec3(0.0f), host::Vec3(0.0f), nullptr);
    }
    ASSERT_EQ(ui->FreeStar(), nullptr);
  }

  // Both items of a pair tapped into the hole, until the pair counts as matched.
  void MatchPair(GamePlay& session, int32_t id) {
    const int32_t before = session.mathedCount;
    const auto& items = session.Matches[static_cast<size_t>(id)].Items;
    session.TapOnItem(items[0].Get());
    Seconds(0.6f);
    session.TapOnItem(items[1].Get());
    ASSERT_TRUE(RunUntil([&] { return session.mathedCount == before + 1; }));
  }

  GamePlayStarSystem* counter = nullptr;
  GamePlayStarSystemUI* ui = nullptr;
};

TEST_F(StarSystemTest, ALevelStartsWithNoStarAndNoChain) {
  Start(GameMode::Normal);
  EXPECT_EQ(counter->GetCurrentStar(), 0);
  EXPECT_EQ(Board(), "0");
  EXPECT_EQ(Label(), "x1");
  EXPECT_EQ(Slider(), 0.0f);
  EXPECT_EQ(ui->_stars.size(), static_cast<size_t>(ui->starPoolCount));
  EXPECT_GT(ui->starPoolCount, 0);
  EXPECT_EQ(Flying(), 0u);
}

// Three quick matches earn 1, 2 and 3 stars, the label showing what the next one earns; after
// the chain's time a match starts again at 1.
TEST_F(StarSystemTest, AChainEarnsOneTwoThreeAndANewChainStartsAtOne) {
  Start(GameMode::Normal);
  counter->_comboTimers = {{"First", 2.0f}, {"Second", 1.5f}, {"Third", 1.0f}};
  const int32_t wantTotal[] = {1, 3, 6};
  const char* wantLabel[] = {"x2", "x3", "x4"};
  const float wantTime[] = {2.0f, 1.5f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    counter->MakeMove(host::Vec3(0.0f));
    EXPECT_EQ(counter->GetCurrentStar(), wantTotal[i]) << "match " << i + 1;
    EXPECT_EQ(Label(), wantLabel[i]) << "match " << i + 1;
    EXPECT_EQ(Slider(), 1.0f) << "a new step starts the slider full";
    EXPECT_EQ(counter->_currentTimerMax, wantTime[i]);
    Seconds(0.5f);
    EXPECT_LT(Slider(), 1.0f) << "the slider drains";
    EXPECT_GT(Slider(), 0.0f);
  }
  LandEveryStar();
  EXPECT_EQ(Board(), "6");

  Seconds(1.0f);  // the third step's second is over
  EXPECT_EQ(Label(), "x1");
  EXPECT_EQ(Slider(), 0.0f);
  EXPECT_EQ(counter->_currentCombo, 0);
  counter->MakeMove(host::Vec3(0.0f));
  EXPECT_EQ(counter->GetCurrentStar(), 7);
  EXPECT_EQ(Label(), "x2");
  LandEveryStar();
  EXPECT_EQ(Board(), "7");
}

// The same through the real hole: three pairs matched one after another earn 6 stars, and the
// stars land on the board.
TEST_F(StarSystemTest, PairsMatchedInTheHoleEarnAChainOfStars) {
  GamePlay& session = Start(GameMode::Normal, 4);
  for (int32_t id = 0; id < 3; ++id) MatchPair(session, id);
  EXPECT_EQ(counter->GetCurrentStar(), 6);
  EXPECT_EQ(Label(), "x4");
  EXPECT_EQ(session.StarCombo->currentCombo, 3);
  LandEveryStar();
  EXPECT_EQ(Board(), "6");
}

// How long a chain stays open after its n-th match: step n's entry, the last one past the end.
struct ComboTimeCase {
  std::string name;
  int32_t n;
  float seconds;
};

void PrintTo(const ComboTimeCase& c, std::ostream* os) {
  *os << c.name;
}

class ComboTimeTest : public StarSystemTest, public ::testing::WithParamInterface<ComboTimeCase> {};

TEST_P(ComboTimeTest, StepsPastTheTableUseItsLastEntry) {
  Start(GameMode::Normal);
  counter->_comboTimers = {{"First", 3.0f}, {"Second", 2.0f}, {"Third", 1.25f}};
  EXPECT_EQ(counter->ComboTime(GetParam().n), GetParam().seconds);
  // A chain of n matches leaves the n-th step's time on the slider.
  for (int32_t i = 0; i < GetParam().n; ++i) counter->MakeMove(host::Vec3(0.0f));
  EXPECT_EQ(counter->_currentTimerMax, GetParam().seconds);
  EXPECT_EQ(ui->maxTimer, GetParam().seconds);
  EXPECT_EQ(counter->GetCurrentStar(), GetParam().n * (GetParam().n + 1) / 2);
}

INSTANTIATE_TEST_SUITE_P(Steps, ComboTimeTest,
                         ::testing::Values(ComboTimeCase{"First", 1, 3.0f},
                                           ComboTimeCase{"Last", 3, 1.25f},
                                           ComboTimeCase{"OnePastTheEnd", 4, 1.25f},
                                           ComboTimeCase{"FarPastTheEnd", 9, 1.25f}),
                         testing_support::CaseName());

// In mode Normal the hole reports its matches at the world origin: the stars set off from
// where the origin shows on the screen and land on the star board.
TEST_F(StarSystemTest, InModeNormalTheStarsStartAtTheWorldOrigin) {
  GamePlay& session = Start(GameMode::Normal);
  MatchPair(session, 0);
  ASSERT_EQ(Flying(), 1u);
  const MovingStar& star = *ui->_stars[0];
  const host::Vec2 origin = ScreenOf(host::Vec3(0.0f));
  EXPECT_NEAR(star.lerpStart.x, origin.x, 0.01f);
  EXPECT_NEAR(star.lerpStart.y, origin.y, 0.01f);
  EXPECT_EQ(star.lerpTarget, ui->StarBoardPoint());
  ASSERT_TRUE(RunUntil([&] { return !star.IsActive(); }));
  EXPECT_EQ(star.GetTransform().Position(), ui->StarBoardPoint());
  EXPECT_EQ(Board(), "1");
}

// A star accelerates towards the board and lands after half a second of game time.
TEST_F(StarSystemTest, AStarFliesHalfASecondSpeedingUp) {
  Start(GameMode::Normal);
  const host::Vec3 from(-3.0f, 0.0f, 4.0f);
  MovingStar& star = *ui->FreeStar();
  int landed = 0;
  star.Active(from, ui->StarBoardPoint(), [&] { ++landed; });
  const host::Vec3 start = star.GetTransform().Position();
  EXPECT_EQ(start, ui->worldToUISpace(from));
  const float whole = glm::length(ui->StarBoardPoint() - start);
  Seconds(0.25f);
  const float halfTime = glm::length(star.GetTransform().Position() - start);
  EXPECT_GT(halfTime, 0.0f);
  EXPECT_LT(halfTime, 0.25f * whole) << "cubic ease-in: an eighth of the way at half the time";
  Frames(13);  // 0.467 s
  EXPECT_TRUE(star.IsActive());
  EXPECT_EQ(landed, 0);
  Frames(3);
  EXPECT_FALSE(star.IsActive()) << "free again";
  EXPECT_EQ(landed, 1);
}

// The board counts down from 10 to 0 over one second, then calls its end once.
TEST_F(StarSystemTest, GoToZeroCountsTenToZeroOverASecondThenEnds) {
  Start(GameMode::Normal);
  ui->SetStarNumber(10);
  int ends = 0;
  ui->GoToZero(1.0f, [&] { ++ends; });
  std::vector<int32_t> shown;
  for (int frame = 0; frame < 58; ++frame) {
    Frames(1);
    shown.push_back(ui->currentStar);
    EXPECT_EQ(Board(), std::to_string(ui->currentStar));
  }
  EXPECT_EQ(ends, 0) << "not before the second is over";
  EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "never counts back up";
  EXPECT_EQ(shown[29], 5) << "halfway";
  Frames(4);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Board(), "0");
  Seconds(0.5f);
  EXPECT_EQ(ends, 1);
}

// A count to another number ends on it, and its end may start the next count.
TEST_F(StarSystemTest, ACountEndsOnItsTargetAndItsEndMayCountAgain) {
  Start(GameMode::Normal);
  ui->SetStarNumber(2);
  int ends = 0;
  ui->Lerp(2, 8, 0.5f, [&] {
    ++ends;
    EXPECT_EQ(Board(), "8");
    ui->GoToZero(0.5f, [&] { ++ends; });
  });
  Seconds(0.55f);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(ui->IsLerp) << "the second count runs";
  Seconds(0.55f);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(Board(), "0");
}

// The session controller's count-down is the counter's: from the whole total, stars still on
// their way included, and those stars no longer touch the board once it is counted down.
TEST_F(StarSystemTest, ACountDownWhileStarsFlyEndsAtZeroAndStaysThere) {
  GamePlay& session = Start(GameMode::Normal);
  for (int i = 0; i < 3; ++i) counter->MakeMove(host::Vec3(0.0f));
  Frames(2);
  ASSERT_GT(Flying(), 0u);
  int ends = 0;
  session.StarBoardGoZero(0.5f, [&] { ++ends; });
  EXPECT_EQ(Board(), "6") << "the count-down starts from the total";
  LandEveryStar();
  Seconds(0.5f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Board(), "0");
  EXPECT_EQ(counter->GetCurrentStar(), 6) << "the total itself is kept for the reward";
}

// Stars of a later batch may land before an earlier batch's end: the board counts up one star
// at a time and never shows more than the total, nor steps back.
TEST_F(StarSystemTest, OverlappingBatchesCountUpWithoutOvershooting) {
  Start(GameMode::Normal);
  counter->MakeMove(host::Vec3(0.0f));
  Frames(3);
  counter->MakeMove(host::Vec3(0.0f));
  std::vector<int32_t> shown;
  for (int frame = 0; frame < 90; ++frame) {
    Frames(1);
    shown.push_back(ui->currentStar);
  }
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "never steps back";
  EXPECT_EQ(*std::max_element(shown.begin(), shown.end()), 3);
  EXPECT_EQ(shown.back(), 3);
}

// When the pool has no free star, the stars that cannot fly are on the board at once; the
// batch still ends, once, and the board shows the true total.
struct PoolCase {
  std::string name;
  size_t freeStars;  // left in the pool when the batch starts
  int32_t count;     // stars in the batch
};

void PrintTo(const PoolCase& c, std::ostream* os) {
  *os << c.name;
}

class FullPoolTest : public StarSystemTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(FullPoolTest, StarsThatCannotFlyArriveAtOnce) {
  const PoolCase& c = GetParam();
  Start(GameMode::Normal);
  OccupyThePool();
  for (size_t i = 0; i < c.freeStars; ++i) ui->_stars[i]->GetObject().SetActive(false);
  ui->SetStarNumber(4);
  int ends = 0;
  ui->StartRoutine(ui->ShowStarToBoard(host::Vec3(0.0f), c.count, [&] { ++ends; }));
  if (c.freeStars == 0) {
    EXPECT_EQ(ends, 1) << "nothing flies: the batch is over at once";
    EXPECT_EQ(Board(), std::to_string(4 + c.count));
  } else {
    EXPECT_TRUE(ui->_stars[0]->IsActive()) << "a free star flies";
    EXPECT_EQ(ends, 0);
  }
  LandEveryStar();
  Frames(2);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Board(), std::to_string(4 + c.count));
}

INSTANTIATE_TEST_SUITE_P(Pool, FullPoolTest,
                         ::testing::Values(PoolCase{"NoFreeStar", 0, 3},
                                           PoolCase{"OneFreeStarForThree", 1, 3},
                                           PoolCase{"EnoughStars", 3, 3},
                                           PoolCase{"AnEmptyBatch", 0, 0}),
                         testing_support::CaseName());

// The counter through a full pool: its batch ends and the board shows the total at once.
TEST_F(StarSystemTest, AMatchWithAFullPoolShowsTheTotalAtOnce) {
  Start(GameMode::Normal);
  counter->MakeMove(host::Vec3(0.0f));
  LandEveryStar();
  OccupyThePool();
  counter->MakeMove(host::Vec3(0.0f));
  counter->MakeMove(host::Vec3(0.0f));
  EXPECT_EQ(counter->GetCurrentStar(), 6);
  EXPECT_EQ(Board(), "6");
}

// A win hands the stars earned to the reward: two pairs in a chain, 1 + 2 stars.
TEST_F(StarSystemTest, AWinHandsTheStarTotalToTheReward) {
  GamePlay& session = Start(GameMode::Normal, 2);
  MatchPair(session, 0);
  MatchPair(session, 1);
  ASSERT_TRUE(RunUntil([&] { return session.HasWon; }));
  EXPECT_EQ(session.LastWin.starCount, 3);
  ASSERT_NE(StarChest::Insance(), nullptr);
  EXPECT_EQ(StarChest::Insance()->GetStar(), 3) << "the stars fill the star chest";
  EXPECT_EQ(session.LastWin.total,
            session.LastWin.coinReward + session.LastWin.moves + session.LastWin.starCount);
}

}  // namespace
