// The pause button and page in the real play scene: what pausing stops, resuming, restarting and
// leaving from the page, Escape, the window losing the focus, and the pages that hold the game
// already.
#include "screens/pages/PauseSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "PageTestSupport.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "host/Input.h"
#include "host/Time.h"

namespace {

class PauseSystemTest : public page_test::PageTest {
 protected:
  std::vector<host::Vec3> Positions() const {
    std::vector<host::Vec3> positions;
    for (Item* item : Items()) positions.push_back(item->GetPos());
    return positions;
  }
};

TEST_F(PauseSystemTest, PausingStopsGameTimePhysicsAndTheClockUntilResumed) {
  GamePlay& session = StartKinds(6, GameMode::Tripple, 0.1f);  // the pile still falling
  PressPause();
  ASSERT_TRUE(Pause().IsPaused());
  EXPECT_TRUE(session.IsPuase);
  EXPECT_EQ(host::Time::TimeScale(), 0.0f);
  EXPECT_FALSE(Pause()._pauseButtonObject->ActiveSelf());
  EXPECT_EQ(Plays("ClickButton"), 1u);

  const float clock = session.GetTime();
  const std::string label = TextOf(Clock().GoldenTimeText);
  const double gameTime = host::Time::TimeExact();
  const std::vector<host::Vec3> before = Positions();
  Frames(120);
  EXPECT_EQ(host::Time::TimeExact(), gameTime);
  EXPECT_EQ(session.GetTime(), clock);
  EXPECT_EQ(TextOf(Clock().GoldenTimeText), label);
  EXPECT_EQ(Positions(), before);  // not one physics step

  Press(*Pause()._page, "Resume");
  EXPECT_EQ(host::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(session.IsPuase);  // until the page has closed
  Seconds(0.55f);
  EXPECT_FALSE(Pause().IsPaused());
  EXPECT_FALSE(session.IsPuase);
  EXPECT_TRUE(Pause()._pauseButtonObject->ActiveSelf());
  EXPECT_LT(session.GetTime(), clock);
  EXPECT_NE(Positions(), before);
}

// An item that lies under the pause button (dragged there, say) is not picked up by the press
// that pauses.
TEST_F(PauseSystemTest, APressOnThePauseButtonPicksNoItemUnderIt) {
  GamePlay& session = StartKinds(3, GameMode::Normal);
  host::Button& button = ButtonOn(*Pause()._parentObject, "PauseButton");
  const host::Ray ray =
      PlayCamera().ScreenPointToRay(button.GetRectTransform().ScreenRect().Center());
  Item* item = OfKind(session, 0)[0];
  const float height = item->GetPos().y;
  item->GetTransform().SetPosition(ray.GetPoint((height - ray.origin.y) / ray.direction.y));
  ASSERT_EQ(ItemUnder(button.GetRectTransform().ScreenRect().Center()), item);

  Press(button);
  EXPECT_TRUE(Pause().IsPaused());
  EXPECT_EQ(Plays("GrabItem"), 0u);
  EXPECT_EQ(session.moveCount, 0);
}

TEST_F(PauseSystemTest, RestartReplaysTheLevelAndMenuLeavesIt) {
  GamePlay& session = StartKinds(3, GameMode::Normal);
  const int32_t plays = MainManager::Instance()->PlayGameCount();
  PressPause();
  Press(*Pause()._page, "Restart");
  EXPECT_EQ(host::Time::TimeScale(), 1.0f);
  ASSERT_TRUE(RunUntil(
      [&] { return GamePlay::Instance() != nullptr && GamePlay::Instance() != &session; }));
  EXPECT_EQ(MainManager::Instance()->PlayGameCount(), plays + 1);
  EXPECT_EQ(loadedScenes.back(), "GamePlay");
  ASSERT_TRUE(RunUntil(
      [] { return GamePlay::Instance()->CurrentState == GameState::GamePlay && CurtainGone(); }));
  EXPECT_FALSE(GamePlay::Instance()->IsPuase);

  PressPause();
  Press(*Pause()._page, "Menu");
  EXPECT_EQ(host::Time::TimeScale(), 1.0f);
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() == nullptr; }));
  EXPECT_EQ(loadedScenes.back(), "Menu");
}

TEST_F(PauseSystemTest, ASceneLeftWhilePausedLeavesTimeRunning) {
  StartKinds(3, GameMode::Normal);
  PressPause();
  ASSERT_EQ(host::Time::TimeScale(), 0.0f);
  Scenes::Load(SceneEnum::Menu, true);
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() == nullptr; }));
  EXPECT_EQ(host::Time::TimeScale(), 1.0f);
}

TEST_F(PauseSystemTest, EscapeOpensThePausePageAndClosesIt) {
  GamePlay& session = StartKinds(3, GameMode::Normal);
  Pointer().TapKey(host::Key::Escape);
  PlayPointer();
  ASSERT_TRUE(Pause().IsPaused());
  EXPECT_EQ(host::Time::TimeScale(), 0.0f);
  Pointer().TapKey(host::Key::Escape);
  PlayPointer();
  EXPECT_EQ(host::Time::TimeScale(), 1.0f);
  Seconds(0.55f);
  EXPECT_FALSE(Pause().IsPaused());
  EXPECT_FALSE(session.IsPuase);
}

TEST_F(PauseSystemTest, TheWindowLosingTheFocusPausesTheLevel) {
  GamePlay& session = StartKinds(3, GameMode::Normal);
  engine->SetApplicationPaused(true);
  Frames(1);
  EXPECT_TRUE(Pause().IsPaused());
  EXPECT_TRUE(session.IsPuase);
  EXPECT_EQ(host::Time::TimeScale(), 0.0f);
  EXPECT_EQ(Plays("ClickButton"), 0u);  // no button was pressed
  engine->SetApplicationPaused(false);  // back: the page waits for the player
  Frames(10);
  EXPECT_TRUE(Pause().IsPaused());
  EXPECT_EQ(host::Time::TimeScale(), 0.0f);
}

TEST_F(PauseSystemTest, PausingWhileAnotherPageHoldsTheGameDoesNothing) {
  GamePlay& session = StartKinds(3, GameMode::Normal);
  UseUpTheMoves(session);
  const size_t clicks = Plays("ClickButton");
  Pause().Pause();
  Pointer().TapKey(host::Key::Escape);  // Escape reaches the open page instead: give up
  PlayPointer();
  EXPECT_FALSE(Pause().IsPaused());
  EXPECT_EQ(host::Time::TimeScale(), 1.0f);
  EXPECT_EQ(Plays("ClickButton"), clicks + 1);  // the give-up's
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() == nullptr; }));
  EXPECT_EQ(loadedScenes.back(), "Menu");
}

// A won level has nothing to pause: a pause page over the win page would offer the menu, and
// leave without the reward.
TEST_F(PauseSystemTest, AWonLevelIsNotPaused) {
  GamePlay& session = StartKinds(1, GameMode::Tripple);
  for (Item* item : OfKind(session, 0)) session.TapOnItem(item);
  ASSERT_TRUE(RunUntil([&] { return session.CurrentState == GameState::Win; }));
  engine->SetApplicationPaused(true);
  Frames(1);
  Pointer().TapKey(host::Key::Escape);
  PlayPointer();
  EXPECT_FALSE(Pause().IsPaused());
  EXPECT_EQ(host::Time::TimeScale(), 1.0f);
  ASSERT_TRUE(RunUntil([] { return Win().IsShown(); }, 60));
}

}  // namespace
