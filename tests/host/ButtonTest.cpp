/*
 * Drives a button with a scripted pointer through a headless engine and checks when it clicks,
 * when it looks pressed and when the UI keeps a press from the game. The fixture puts one button
 * on a canvas and counts its clicks. Tests queue pointer steps that are used up one to a frame, so
 * the number of frames run decides which state is seen. Positions are mostly fractions of the
 * button's screen rectangle, which the fixture turns into pixels.
 */
#include "host/Button.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/Behaviour.h"
#include "host/Canvas.h"
#include "host/Engine.h"
#include "host/Input.h"
#include "host/RectTransform.h"
#include "host/ScriptedPointer.h"
#include "host/UI.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/TempDir.h"

namespace {

using host::Vec2;
using testing_support::TempDir;

// A half-size phone screen, so canvas units and pixels differ (0.5 pixels per unit), with a
// button of 300 × 120 units whose centre sits 200 units right of and 300 above the screen's.
class ButtonFixture {
 public:
  // CreateObject is not told which engine to use, so the engine has to be built before this body
  // runs.
  ButtonFixture()
      : engine(
            host::EngineConfig{
                .dataDir = dir.Path(), .seed = 1, .screenWidth = 540, .screenHeight = 960},
            host::HeadlessBackends()) {
    canvasObject = &host::CreateObject("Canvas");
    canvasObject->AddComponent<host::Canvas>();
    auto& object = host::CreateObject("Play button", &canvasObject->GetTransform());
    object.AddComponent<host::RectTransform>(
        host::RectTransformDef{.anchoredPosition = {200, 300}, .sizeDelta = {300, 120}});
    object.AddComponent<host::UIImage>(host::UIImageDef{.sprite = "button-green"});
    button = &object.AddComponent<host::Button>();
    // The lambda holds this, so a fixture must stay where it was built and not be copied or moved.
    button->OnClick.Add([this] { ++clicks; });
    engine.RunFrame(1.0f / 60.0f);
  }

  // A point of the button's screen rectangle, as fractions of it (0,0 bottom left).
  Vec2 On(const Vec2& fraction) const {
    // Read afresh on each call. As set up here the rectangle is 150 by 60 pixels at (295, 600), so
    // {0.5, 0.5} gives (370, 630).
    const host::Rect r = button->GetRectTransform().ScreenRect();
    return r.Min() + r.Size() * fraction;
  }
  host::ScriptedPointer& Pointer() { return *engine.GetInput().Scripted(); }
  void Play() {
    while (!Pointer().Done()) engine.RunFrame(1.0f / 60.0f);
    // One more frame with nothing left in the script, so tests look at the button after the
    // pointer has come to rest.
    engine.RunFrame(1.0f / 60.0f);
  }

  TempDir dir;
  host::Engine engine;
  host::SceneObject* canvasObject = nullptr;
  host::Button* button = nullptr;
  int clicks = 0;
};

TEST(ButtonTest, TheScreenRectangleFollowsTheCanvasScale) {
  ButtonFixture f;
  const host::Rect r = f.button->GetRectTransform().ScreenRect();
  EXPECT_FLOAT_EQ(r.x, 270.0f + 100.0f - 75.0f);  // centre 270 + 200 × 0.5, half width 150 × 0.5
  EXPECT_FLOAT_EQ(r.y, 480.0f + 150.0f - 30.0f);
  EXPECT_FLOAT_EQ(r.width, 150.0f);
  EXPECT_FLOAT_EQ(r.height, 60.0f);
}

struct PressCase {
  std::string name;
  Vec2 press;  // fractions of the button's screen rectangle
  Vec2 release;
  bool interactable;
  bool active;
  int clicks;
  bool overUI;  // at the press
  friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
};

class ButtonPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(ButtonPressTest, ClicksOnlyWhenPressedAndReleasedOnIt) {
  const PressCase& c = GetParam();
  ButtonFixture f;
  f.button->SetInteractable(c.interactable);
  f.button->GetObject().SetActive(c.active);

  // The press gets a frame of its own, so that overUI describes the press and not the release.
  f.Pointer().Press(f.On(c.press));
  f.engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(host::UI::IsPointerOverUI(), c.overUI);
  f.Pointer().MoveTo(f.On(c.release)).Release();
  f.Play();
  EXPECT_EQ(f.clicks, c.clicks);
  EXPECT_FALSE(f.button->IsPressed());
}

// The right edge lies outside: fraction 1.0 is x = 295 + 150 = 445, and a press there misses. A
// button that is not interactable still covers the game, so overUI is true without a click,
// whereas a hidden one covers nothing.
INSTANTIATE_TEST_SUITE_P(
    Presses, ButtonPressTest,
    ::testing::Values(
        PressCase{"InTheMiddle", {0.5f, 0.5f}, {0.5f, 0.5f}, true, true, 1, true},
        PressCase{"JustInsideTheCorner", {0.01f, 0.02f}, {0.99f, 0.98f}, true, true, 1, true},
        PressCase{"OutsideIt", {1.2f, 0.5f}, {1.2f, 0.5f}, true, true, 0, false},
        PressCase{"OnTheRightEdge", {1.0f, 0.5f}, {1.0f, 0.5f}, true, true, 0, false},
        PressCase{"ReleasedOutside", {0.5f, 0.5f}, {0.5f, 1.5f}, true, true, 0, true},
        PressCase{"PressedOutsideReleasedOnIt", {-0.5f, 0.5f}, {0.5f, 0.5f}, true, true, 0, false},
        PressCase{"NotInteractable", {0.5f, 0.5f}, {0.5f, 0.5f}, false, true, 0, true},
        PressCase{"Hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, true, false, 0, false}),
    [](const auto& p) { return p.param.name; });

TEST(ButtonTest, APressedButtonLooksPressedOnlyWhileThePointerIsOverIt) {
  ButtonFixture f;
  f.Pointer().Press(f.On({0.5f, 0.5f}));
  f.engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(f.button->IsPressed());
  f.Pointer().MoveTo(f.On({2.0f, 0.5f}));
  f.engine.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(f.button->IsPressed());
  // Two steps take two frames: first the pointer comes back and the held button looks pressed
  // again, then the release clicks it and ends that look.
  f.Pointer().MoveTo(f.On({0.6f, 0.5f})).Release();
  f.engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(f.button->IsPressed());
  f.engine.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(f.button->IsPressed());
  EXPECT_EQ(f.clicks, 1);  // dragged off and back on before the release: still a click
}

TEST(ButtonTest, APressOnTheButtonsImageChildOrLabelReachesIt) {
  ButtonFixture f;
  auto& icon = host::CreateObject("Icon", &f.button->GetTransform());
  icon.AddComponent<host::RectTransform>(host::RectTransformDef{.sizeDelta = {60, 60}});
  icon.AddComponent<host::UIImage>(host::UIImageDef{.sprite = "play"});
  auto& label = host::CreateObject("Label", &f.button->GetTransform());
  label.AddComponent<host::RectTransform>(host::RectTransformDef{
      .anchorMin = {0, 0}, .anchorMax = {1, 0.3f}, .sizeDelta = {0, 0}});  // a bottom strip
  // Without raycastTarget the label would let the tap through to the button's own image, and the
  // test would not show a press passing from label to button.
  label.AddComponent<host::UIText>(host::UITextDef{.text = "Play", .raycastTarget = true});
  f.engine.RunFrame(1.0f / 60.0f);

  // The hits are the children and not the button, so the two clicks counted below must have been
  // passed up to their parent.
  EXPECT_EQ(host::UI::ObjectAt(f.On({0.5f, 0.5f})), &icon);
  EXPECT_EQ(host::UI::ObjectAt(f.On({0.5f, 0.1f})), &label);
  EXPECT_EQ(host::UI::ObjectAt(f.On({0.05f, 0.9f})), &f.button->GetObject());
  f.Pointer().Tap(f.On({0.5f, 0.5f})).Tap(f.On({0.5f, 0.1f}));
  f.Play();
  EXPECT_EQ(f.clicks, 2);
}

// Records whether the game would take a press: the way the board's input code asks.
class GameInput : public host::Behaviour {
 public:
  int pressesForTheGame = 0;
  void Update() override {
    if (host::Input::GetMouseButtonDown(0) && !host::UI::IsPointerOverUI()) ++pressesForTheGame;
  }
};

TEST(ButtonTest, APanelAboveBlocksTheButtonAndTheGameUntilItIsHidden) {
  ButtonFixture f;
  auto& game = host::CreateObject("Board input").AddComponent<GameInput>();
  auto& popupCanvas = host::CreateObject("Popup canvas");
  // The sort order puts this canvas above the button's. The panel on it spans y = 480 to 960 in
  // pixels, which covers the button at 600 to 660.
  popupCanvas.AddComponent<host::Canvas>(host::CanvasDef{.sortOrder = 1});
  auto& panel = host::CreateObject("Panel", &popupCanvas.GetTransform());
  panel.AddComponent<host::RectTransform>(host::RectTransformDef{
      .anchorMin = {0, 0.5f}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});  // the upper half
  panel.AddComponent<host::UIImage>(host::UIImageDef{.color = {0, 0, 0, 0.6f}});
  // A label over the lower half lets presses through: labels are no raycast targets by default.
  auto& hint = host::CreateObject("Hint", &popupCanvas.GetTransform());
  hint.AddComponent<host::RectTransform>(
      host::RectTransformDef{.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .sizeDelta = {0, 0}});
  hint.AddComponent<host::UIText>(host::UITextDef{.text = "Tap an item"});
  f.engine.RunFrame(1.0f / 60.0f);

  f.Pointer().Tap(f.On({0.5f, 0.5f})).Tap({270, 100});  // the button, then the lower board
  f.Play();
  EXPECT_EQ(f.clicks, 0);
  // This is the second tap: the panel kept the first from the game, and the hint let the second
  // through.
  EXPECT_EQ(game.pressesForTheGame, 1);

  panel.SetActive(false);
  f.Pointer().Tap(f.On({0.5f, 0.5f}));
  f.Play();
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(game.pressesForTheGame, 1);  // the button's press never reached the game
}

// A drag that starts on a button belongs to the UI until it ends, and one that starts on the
// board stays the game's when it passes over a button.
TEST(ButtonTest, APressBelongsToWhereItBeganUntilTheRelease) {
  ButtonFixture f;
  const Vec2 board{270, 100};
  std::vector<bool> over;
  auto record = [&over](int frames, host::Engine& engine) {
    for (int i = 0; i < frames; ++i) {
      engine.RunFrame(1.0f / 60.0f);
      over.push_back(host::UI::IsPointerOverUI());
    }
  };
  f.Pointer().Press(f.On({0.5f, 0.5f})).MoveTo(board).Release().Idle();
  record(4, f.engine);
  f.Pointer().Press(board).MoveTo(f.On({0.5f, 0.5f})).Release();
  record(3, f.engine);
  // Four readings from the first drag, then three from the second. The first drag's release frame
  // still counts as UI although the pointer is over the board by then; only the idle frame after
  // it does not.
  EXPECT_EQ(over, (std::vector<bool>{true, true, true, false, false, false, false}));
  EXPECT_EQ(f.clicks, 0);
}

TEST(ButtonTest, AClickThatHidesItsPanelStillKeepsThatPressFromTheGame) {
  ButtonFixture f;
  auto& game = host::CreateObject("Board input").AddComponent<GameInput>();
  // Joins the fixture's counter on the same event, so one click is both counted and hides the
  // canvas.
  f.button->OnClick.Add([&f] { f.canvasObject->SetActive(false); });
  // Press and release share one frame, so the canvas can already be off when GameInput asks. The
  // answer has to come from where the press landed, not from what is still visible.
  f.Pointer().Frame({{.kind = host::InputEvent::Kind::Press, .position = f.On({0.5f, 0.5f})},
                     {.kind = host::InputEvent::Kind::Release, .position = f.On({0.5f, 0.5f})}});
  f.Play();
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(game.pressesForTheGame, 0);
}

TEST(ButtonTest, AButtonSwitchedOffWhileHeldDoesNotClick) {
  ButtonFixture f;
  f.Pointer().Press(f.On({0.5f, 0.5f}));
  f.engine.RunFrame(1.0f / 60.0f);
  // Off for a whole frame and on again before the release: the held press is dropped and not
  // merely paused, so letting go over the same spot does nothing.
  f.button->SetEnabled(false);
  f.engine.RunFrame(1.0f / 60.0f);
  f.button->SetEnabled(true);
  f.Pointer().Release();
  f.Play();
  EXPECT_EQ(f.clicks, 0);
}

}  // namespace
