// The star chest's counter: won stars complete chests of MaxStar each, stored at once.
#include "core/StarChest.h"

#include <gtest/gtest.h>

#include "host/PrefStore.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "support/CaseNames.h"
#include "support/EngineFixture.h"

namespace {

class StarChestTest : public testing_support::EngineTest {
 protected:
  // A counter of 10 stars per chest over the stored stars.
  StarChest& MakeChest(int32_t storedStars) {
    // Must be stored before the chest is created, because the chest takes its count from the store
    // when it starts.
    host::Prefs::SetInt(StarChest::STAR_KEY, storedStars);
    auto& chest = host::CreateObject("StarChest").AddConfigured<StarChest>([](StarChest& c) {
      c.MaxStar = 10;
    });
    Frames(1);
    return chest;
  }
};

// With ten stars a chest, the sum splits into whole chests and a rest: 8 stored and 5 added make
// 13, so one chest and 3 stars.
struct AddCase {
  std::string name;
  int32_t before, added;
  int32_t chests, after;
};

class StarChestAddTest : public StarChestTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(StarChestAddTest, CompletesEveryChestsWorthOfStars) {
  const AddCase& c = GetParam();
  StarChest& chest = MakeChest(c.before);
  ASSERT_EQ(chest.GetStar(), c.before) << "the stored stars are read at start";
  chest.AddStar(c.added);
  EXPECT_EQ(chest.CompletedChestCount(), c.chests);
  EXPECT_EQ(chest.GetStar(), c.after);
  // The fallback of -1 tells a stored 0 from a key that was never written, which matters in the
  // cases that end on exact chests.
  EXPECT_EQ(host::Prefs::GetInt(StarChest::STAR_KEY, -1), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, StarChestAddTest,
                         ::testing::Values(AddCase{"ShortOfAChest", 3, 6, 0, 9},
                                           AddCase{"ExactlyOneChest", 0, 10, 1, 0},
                                           AddCase{"OneChestAndThree", 8, 5, 1, 3},
                                           AddCase{"TwoChestsAndFive", 0, 25, 2, 5},
                                           AddCase{"ThreeChestsExactly", 0, 30, 3, 0}),
                         testing_support::CaseName());

// Twenty stars make two chests, and three openings take the count to 1, 0 and 0. The listener is
// added before the stars, so the total of three leaves no room for a call from AddStar beside one
// for each opening.
TEST_F(StarChestTest, OpeningTakesOneChestAndTellsTheListenersEvenWhenNoneWaits) {
  StarChest& chest = MakeChest(0);
  int raised = 0;
  chest.OnChangeCompleteChest.Add([&] { ++raised; });
  chest.AddStar(20);
  chest.OpenChest();
  EXPECT_EQ(chest.CompletedChestCount(), 1);
  chest.OpenChest();
  chest.OpenChest();
  EXPECT_EQ(chest.CompletedChestCount(), 0) << "never below none";
  EXPECT_EQ(raised, 3);
}

}  // namespace
