// The bot's view of the board, which keeps its answers from look to look, against a view that
// casts a pick ray per item at every look: the same items in sight, for a fraction of the rays.
#include "app/BoardView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/Bot.h"
#include "core/GameTestSupport.h"
#include "host/PhysicsWorld.h"
#include "support/CaseNames.h"

namespace {

class BoardViewTest : public game_test::GameTest, public ::testing::WithParamInterface<GameMode> {
 protected:
  static std::vector<const Item*> InSight(const std::vector<plumvale::BoardView::Sighting>& seen) {
    std::vector<const Item*> items;
    for (const plumvale::BoardView::Sighting& s : seen) items.push_back(s.item);
    return items;
  }

  // A level of 20 kinds, past its intro.
  GamePlay& Start() {
    UseCatalogue({game_test::MakeLevel("Level 1", 20, 20)});
    return StartLevel(0, GetParam(), 1.0f);
  }
};

// The bot plays while the pile still falls and rolls: at every frame the view sees exactly the
// items a ray per item sees, at the same screen points, and casts fewer rays than that.
TEST_P(BoardViewTest, SeesWhatARayPerItemSeesForAFractionOfTheRays) {
  GamePlay& session = Start();
  plumvale::Bot bot;
  plumvale::BoardView view;
  int64_t everyRay = 0;
  int32_t compared = 0;
  for (int frame = 0; frame < 900 && session.CurrentState == GameState::GamePlay; ++frame) {
    bot.Step();
    Frames(1);
    const std::vector<plumvale::BoardView::Sighting>& seen = view.Look();
    plumvale::BoardView fresh;
    const std::vector<plumvale::BoardView::Sighting>& truth = fresh.Look();
    everyRay += fresh.RaysCast();
    ++compared;
    ASSERT_EQ(InSight(seen), InSight(truth)) << "frame " << frame;
    for (size_t i = 0; i < seen.size(); ++i) {
      ASSERT_EQ(seen[i].screen, truth[i].screen) << "frame " << frame;
    }
  }
  EXPECT_GT(bot.Taps(), 10);  // the board changed under the view
  EXPECT_GT(compared, 300);
  EXPECT_LT(view.RaysCast(), everyRay);
}

// Once the pile sleeps, a look casts no ray at all; a tap casts again only rays near the item
// that went, not one per item.
TEST_P(BoardViewTest, ALookAtAQuietBoardCastsNoRay) {
  GamePlay& session = Start();
  ASSERT_TRUE(RunUntil([&] { return engine->GetPhysics().GetStats().awakeBodies == 0; }, 1800));
  plumvale::BoardView view;
  const std::vector<plumvale::BoardView::Sighting> first = view.Look();
  ASSERT_FALSE(first.empty());
  const int64_t once = view.RaysCast();
  Frames(10);
  view.Look();
  EXPECT_EQ(view.RaysCast(), once);

  session.TapOnItem(first.front().item);
  Frames(2);
  view.Look();
  EXPECT_LT((view.RaysCast() - once) * 2, once);
}

INSTANTIATE_TEST_SUITE_P(Modes, BoardViewTest,
                         ::testing::Values(GameMode::Normal, GameMode::Tripple),
                         testing_support::PrintedName());

}  // namespace
