#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "app/Bot.h"
#include "core/Hole.h"
#include "core/PowerUpManager.h"
#include "host/Rigidbody.h"

namespace {

// The bot with power-ups on, in the real play scene: the first item of a pair waits in the hole
// and the other one lies out of sight, so no pair can be seen.
class BotPowerUpTest : public game_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::vector<LevelDataBase::Level> levels;
    for (int i = 0; i < 4; ++i) levels.push_back(game_test::MakeLevel(fmt::format("L{}", i), 4, 4));
    UseCatalogue(std::move(levels));
  }

  // Level 4 (the lamp is offered) with kind 0's pair split: one in the hole, one hidden away.
  GamePlay& StartWithBuriedPair() {
    GamePlay& session = StartLevel(3, GameMode::Normal);
    waiting = session.Matches[0].Items[0].Get();
    hidden = session.Matches[0].Items[1].Get();
    session.TapOnItem(waiting);
    EXPECT_TRUE(RunUntil([&] { return waiting->IsInHolePlace(); }));
    // Far beyond the screen's edge, held there, where no player sees it.
    hidden->Body()->SetIsKinematic(true);
    hidden->GetTransform().SetPosition(host::Vec3(300.0f, 1.0f, 0.0f));
    Frames(2);
    return session;
  }

  // The bot plays `seconds` of game time, one step before each frame.
  void Play(plumvale::Bot& bot, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      bot.Step();
      Frames(1);
    }
  }

  Item* waiting = nullptr;
  Item* hidden = nullptr;
};

TEST_F(BotPowerUpTest, TheBotLightsTheLampWhenThePairOfTheWaitingItemIsOutOfSight) {
  GamePlay& session = StartWithBuriedPair();
  const int32_t stock = Informations::Instance().LampCount();
  plumvale::Bot bot(plumvale::BotSettings{.usePowerUps = true});
  for (int i = 0; i < 120 && bot.LampsUsed() == 0; ++i) Play(bot, 1.0f / 60.0f);
  ASSERT_EQ(bot.LampsUsed(), 1);
  EXPECT_EQ(Informations::Instance().LampCount(), stock - 1);
  EXPECT_EQ(session.m_hole->SecondItem.Get(), hidden);  // brought from out of sight
  EXPECT_TRUE(RunUntil([&] { return session.Matches[0].IsDone; }));
}

TEST_F(BotPowerUpTest, WithAnEmptyStockTheBotDoesNotPress) {
  host::Prefs::SetInt(Informations::LAMP_COUNT_KEY, 0);
  GamePlay& session = StartWithBuriedPair();
  plumvale::Bot bot(plumvale::BotSettings{.usePowerUps = true});
  Play(bot, 3.0f);
  EXPECT_EQ(bot.LampsUsed(), 0);
  EXPECT_EQ(session.CurrentState, GameState::GamePlay);  // no shop was opened
  EXPECT_FALSE(hidden->IsReserved());
  EXPECT_FALSE(session.Matches[0].IsDone);
}

TEST_F(BotPowerUpTest, WithoutPowerUpsTheBotNeverPresses) {
  GamePlay& session = StartWithBuriedPair();
  const int32_t stock = Informations::Instance().LampCount();
  plumvale::Bot bot;
  Play(bot, 1.0f);
  EXPECT_EQ(Informations::Instance().LampCount(), stock);
  EXPECT_EQ(session.m_hole->SecondItem.Get(), nullptr);
}

}  // namespace
