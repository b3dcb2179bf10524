// The combo bar beside the star board, in the real play scene: its own count of quick matches,
// the "X" label, and a bar that starts each step half full and drains with the step's time.
#include "core/StarCombo.h"

#include <gtest/gtest.h>

#include <string>

#include "GameTestSupport.h"
#include "core/GamePlay.h"
#include "host/UIImage.h"
#include "host/UIText.h"

namespace {

using game_test::MakeLevel;

class StarComboTest : public game_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseCatalogue({MakeLevel("Level 1", 2, 2)});
    GamePlay& session = StartLevel(0, GameMode::Normal, 0.0f);
    ASSERT_NE(session.StarCombo, nullptr);
    combo = session.StarCombo;
    ASSERT_NE(combo->_barImage, nullptr);
    ASSERT_NE(combo->_comboText, nullptr);
    combo->Combos = {1.0f, 2.0f, 1.0f};  // idle, first step, every later step
  }

  float Bar() const { return combo->_barImage->FillAmount(); }
  std::string Label() const { return combo->_comboText->Text(); }

  StarCombo* combo = nullptr;
};

TEST_F(StarComboTest, AMatchStartsTheBarHalfFullAndItDrainsWithTheStep) {
  combo->OnGetMatch();
  EXPECT_EQ(combo->currentCombo, 1);
  EXPECT_EQ(Label(), "X2");
  EXPECT_EQ(Bar(), StarCombo::BAR_FULL);
  float last = Bar();
  for (int frame = 0; frame < 110; ++frame) {  // most of the 2 s step
    Frames(1);
    EXPECT_LE(Bar(), last) << "frame " << frame;
    EXPECT_LE(Bar(), 0.5f);
    last = Bar();
  }
  EXPECT_NEAR(Bar(), 0.5f * (2.0f - 110 * FRAME) / 2.0f, 1e-3f);
  EXPECT_EQ(combo->currentCombo, 1);

  combo->OnGetMatch();
  EXPECT_EQ(Label(), "X3");
  EXPECT_EQ(combo->maxTimer, 1.0f);
  combo->OnGetMatch();
  EXPECT_EQ(Label(), "X4");
  EXPECT_EQ(combo->maxTimer, 1.0f) << "past the table: its last entry";
  EXPECT_EQ(Bar(), 0.5f);
}

// When a step's time runs out the count falls back to 0, whose idle time starts the bar half
// full once more; it then drains to empty and stays there.
TEST_F(StarComboTest, AStepThatRunsOutFallsBackToTheIdleStep) {
  combo->OnGetMatch();
  Seconds(2.05f);
  EXPECT_EQ(combo->currentCombo, 0);
  EXPECT_EQ(Label(), "X1");
  EXPECT_EQ(combo->maxTimer, 1.0f);
  EXPECT_GT(Bar(), 0.45f);
  Seconds(1.05f);
  EXPECT_EQ(combo->currentTimer, 0.0f);
  EXPECT_EQ(Bar(), 0.0f);
  EXPECT_EQ(combo->currentCombo, 0);
  Seconds(1.0f);
  EXPECT_EQ(Bar(), 0.0f);
  EXPECT_EQ(Label(), "X1");
}

// Every match of the session's chain reaches the bar as well.
TEST_F(StarComboTest, TheSessionsMatchesAdvanceTheBar) {
  GamePlay& session = *GamePlay::Instance();
  session.ItemMatched(0, host::Vec3(0.0f));
  EXPECT_EQ(combo->currentCombo, 1);
  EXPECT_EQ(Label(), "X2");
  session.ItemMatched(-1, host::Vec3(0.0f));
  EXPECT_EQ(combo->currentCombo, 1) << "an ignored report is no match";
}

}  // namespace
