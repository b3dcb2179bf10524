// The screen the game's window shows when its content does not load, run headless: the message
// over everything else, nothing under it pressed, and how it ends.
#include "app/ContentErrorScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/Button.h"
#include "host/Canvas.h"
#include "host/Input.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/Screen.h"
#include "host/ScriptedPointer.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"
#include "support/EngineFixture.h"

namespace {

using plumvale::ContentErrorScreen;

const std::string MESSAGE = "data/scenes/GamePlay.json: missing member \"Camera\"";

class ContentErrorScreenTest : public testing_support::EngineTest {
 protected:
  // A game's button that fills the screen, on a canvas of its own.
  void SetUp() override {
    EngineTest::SetUp();
    auto& canvas = host::CreateObject("GameCanvas");
    canvas.AddComponent<host::Canvas>(host::CanvasDef{.sortOrder = 100});
    auto& button = host::CreateObject("Play", &canvas.GetTransform());
    button.AddComponent<host::RectTransform>(host::RectTransformDef{.anchorMin = host::Vec2(0.0f),
                                                                    .anchorMax = host::Vec2(1.0f),
                                                                    .sizeDelta = host::Vec2(0.0f)});
    button.AddComponent<host::UIImage>();
    button.AddComponent<host::Button>().OnClick.Add([this] { ++clicks; });
  }

  static host::Vec2 Middle() { return host::Screen::Size() * 0.5f; }

  int clicks = 0;
};

TEST_F(ContentErrorScreenTest, ShowsTheMessageAboveEveryOtherCanvas) {
  const ContentErrorScreen screen(MESSAGE);
  Frames(1);
  EXPECT_EQ(host::Canvas::InDrawOrder().back(), &screen.Canvas());
  std::vector<std::string> texts;
  for (const host::UIText* text :
       screen.Canvas().GetObject().GetComponentsInChildren<host::UIText>()) {
    texts.push_back(text->Text());
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), MESSAGE), texts.end())
      << testing::PrintToString(texts);
  EXPECT_FALSE(screen.Over());
}

struct AnswerCase {
  const char* name;
  std::function<void(host::ScriptedPointer&, host::Vec2 middle)> answer;
  int fewestFrames, mostFrames;  // after the answer is queued, until the screen is over
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.name;
}

class ContentErrorAnswerTest : public ContentErrorScreenTest,
                               public testing::WithParamInterface<AnswerCase> {};

TEST_P(ContentErrorAnswerTest, EndsTheScreenAndPressesNothingBelowIt) {
  const ContentErrorScreen screen(MESSAGE);
  Frames(1);
  GetParam().answer(*engine->GetInput().Scripted(), Middle());
  bool over = false;
  int frames = 0;
  while (frames < GetParam().mostFrames && !over) {
    Frames(1);
    ++frames;
    over = screen.Over();
  }
  EXPECT_TRUE(over);
  EXPECT_GE(frames, GetParam().fewestFrames);
  Frames(2);
  EXPECT_EQ(clicks, 0) << "the game's button under the screen";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ContentErrorAnswerTest,
    testing::Values(
        AnswerCase{"Click", [](host::ScriptedPointer& p, host::Vec2 at) { p.Tap(at); }, 1, 1},
        AnswerCase{"Escape",
                   [](host::ScriptedPointer& p, host::Vec2) { p.TapKey(host::Key::Escape); }, 1, 1},
        AnswerCase{"Return",
                   [](host::ScriptedPointer& p, host::Vec2) { p.TapKey(host::Key::Return); }, 1, 1},
        AnswerCase{"Space",
                   [](host::ScriptedPointer& p, host::Vec2) { p.TapKey(host::Key::Space); }, 1, 1},
        // Frames of 1/60 s: the one above, then those that make up SHOWN_SECONDS (give or take
        // one, as the seconds add up in floating point).
        AnswerCase{"NobodyAnswers", [](host::ScriptedPointer&, host::Vec2) {},
                   static_cast<int>(ContentErrorScreen::SHOWN_SECONDS * 60) - 2,
                   static_cast<int>(ContentErrorScreen::SHOWN_SECONDS * 60)}),
    [](const testing::TestParamInfo<AnswerCase>& p) { return std::string(p.param.name); });

}  // namespace
