// The human player model: its search grows with the items in view and with look-alikes of the
// target, its draws stay within the spread and repeat with the seed, and its wrong picks follow
// the look-alikes in view.
#include "app/HumanPlayer.h"

#include <gtest/gtest.h>

#include <string>

#include "host/Random.h"
#include "support/CaseNames.h"

namespace {

using plumvale::HumanPace;
using plumvale::HumanPlayer;

struct SearchCase {
  std::string name;
  int32_t items, lookAlikes;          // the quicker board
  int32_t slowerItems, slowerAlikes;  // the slower one
};

class HumanSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(HumanSearchTest, TheSecondBoardTakesLonger) {
  const SearchCase& c = GetParam();
  const HumanPace pace;
  const double quick = HumanPlayer::MeanPickSeconds(pace, c.items, c.lookAlikes);
  const double slow = HumanPlayer::MeanPickSeconds(pace, c.slowerItems, c.slowerAlikes);
  EXPECT_LT(quick, slow);
  // Every pick costs at least a reaction and a tap, however empty the board.
  EXPECT_GE(quick, pace.reactionSeconds + pace.tapSeconds);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, HumanSearchTest,
    ::testing::Values(SearchCase{"one_item_against_ten", 1, 0, 10, 0},
                      SearchCase{"ten_items_against_a_hundred", 10, 0, 100, 0},
                      SearchCase{"no_look_alike_against_one", 20, 0, 20, 1},
                      SearchCase{"one_look_alike_against_three", 20, 1, 20, 3},
                      // A look-alike slows the search more than a plain item does.
                      SearchCase{"a_plain_item_against_a_look_alike", 21, 0, 20, 1}),
    testing_support::CaseName());

TEST(HumanSearchSlopeTest, SearchTimeGrowsLinearlyWithTheItems) {
  const HumanPace pace;
  const double step =
      HumanPlayer::MeanPickSeconds(pace, 11, 0) - HumanPlayer::MeanPickSeconds(pace, 10, 0);
  EXPECT_NEAR(step, pace.searchPerItemSeconds, 1e-6);
  EXPECT_NEAR(HumanPlayer::MeanPickSeconds(pace, 60, 0) - HumanPlayer::MeanPickSeconds(pace, 50, 0),
              10 * step, 1e-6);
}

TEST(HumanSearchSlopeTest, GivingUpLooksAtTheWholeBoard) {
  const HumanPace pace;
  // Concluding that nothing is there costs more search than finding a target on the same board.
  const double found = HumanPlayer::MeanPickSeconds(pace, 40, 0) - pace.tapSeconds;
  EXPECT_GT(HumanPlayer::MeanGiveUpSeconds(pace, 40), found);
}

TEST(HumanDrawTest, DrawsStayWithinTheSpreadAndRepeatWithTheSeed) {
  const HumanPace pace;
  host::Random first(7), second(7);
  bool varied = false;
  double previous = -1.0;
  for (int i = 0; i < 200; ++i) {
    const double a = HumanPlayer::Draw(pace, 2.0, first);
    EXPECT_EQ(a, HumanPlayer::Draw(pace, 2.0, second));
    EXPECT_GE(a, 2.0 * (1.0 - pace.spread) - 1e-6);
    EXPECT_LE(a, 2.0 * (1.0 + pace.spread) + 1e-6);
    varied = varied || (previous >= 0.0 && a != previous);
    previous = a;
  }
  EXPECT_TRUE(varied);
}

TEST(HumanWrongPickTest, WrongPicksComeOnlyWithLookAlikesAndAreCapped) {
  const HumanPace pace;
  EXPECT_EQ(HumanPlayer::WrongPickChance(pace, 0), 0.0);
  EXPECT_GT(HumanPlayer::WrongPickChance(pace, 2), HumanPlayer::WrongPickChance(pace, 1));
  EXPECT_EQ(HumanPlayer::WrongPickChance(pace, 1000), pace.maxWrongPick);
}

}  // namespace
