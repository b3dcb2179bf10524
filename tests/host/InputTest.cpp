/*
 * Plays scripted pointer and key events through a headless engine and checks what the static Input
 * queries answer, frame by frame. The script is queued on the engine's ScriptedPointer and
 * consumed as frames run, while a recorder behaviour samples Input from its Update. The recorder
 * tests first run one frame without a script and then drop what it recorded, so that later entries
 * line up with the queued frames. The last test needs no recorder: it compares the script's own
 * state with Input after part of the queue is thrown away.
 */
#include "host/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/Behaviour.h"
#include "host/Engine.h"
#include "host/ScriptedPointer.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/TempDir.h"

namespace {

using host::Input;
using host::Key;
using host::Vec2;
using testing_support::TempDir;
using Kind = host::InputEvent::Kind;

// Writes, in every Update, what the pointer and the space key did that frame as three letters:
// D (went down), H (held), U (went up), '-' for no.
class InputRecorder : public host::Behaviour {
 public:
  std::vector<std::string> pointer;
  std::vector<std::string> space;
  std::vector<Vec2> positions;
  void Update() override {
    pointer.push_back(
        Flags(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)));
    space.push_back(Flags(Input::GetKeyDown(Key::Space), Input::GetKey(Key::Space),
                          Input::GetKeyUp(Key::Space)));
    positions.push_back(Input::PointerPosition());
    // Sticky across frames, so one check after the run covers all of them.
    otherButtonSeen = otherButtonSeen || Input::GetMouseButtonDown(1) || Input::GetMouseButton(1);
  }
  bool otherButtonSeen = false;

 private:
  // A press frame reads Flags(true, true, false) and gives "DH-"; the release frame gives "--U",
  // as the button no longer counts as held.
  static std::string Flags(bool down, bool held, bool up) {
    return std::string(down ? "D" : "-") + (held ? "H" : "-") + (up ? "U" : "-");
  }
};

// The length of `pointer` also sets how many frames run, so `space` needs the same number of
// entries.
struct FrameCase {
  std::string name;
  std::function<void(host::ScriptedPointer&)> script;
  std::vector<std::string> pointer;  // per frame
  std::vector<std::string> space;
  friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
};

class InputFramesTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(InputFramesTest, DownAndUpLastOneFrameAndHeldLastsUntilTheRelease) {
  // Declared before the engine, so the directory is removed only after the engine is gone.
  TempDir dir;
  host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends());
  auto& recorder = host::CreateObject("Recorder").AddComponent<InputRecorder>();
  engine.RunFrame(1.0f / 60.0f);  // Start runs; nothing queued yet
  // Drops the entry of the frame above, which makes index 0 the first scripted frame.
  recorder.pointer.clear();
  recorder.space.clear();

  GetParam().script(*engine.GetInput().Scripted());
  engine.RunFrames(static_cast<int>(GetParam().pointer.size()));
  EXPECT_EQ(recorder.pointer, GetParam().pointer);
  EXPECT_EQ(recorder.space, GetParam().space);
  EXPECT_FALSE(recorder.otherButtonSeen);
}

// No expectation compares this position; it only gives the cases a place to press.
const Vec2 P{300, 400};

// Script steps queue frames: Press, Idle(2) and Release make 1 + 2 + 1 = 4. Where a case lists one
// row more than it queues, that row shows that the up flag lasts a single frame.
INSTANTIATE_TEST_SUITE_P(
    Scripts, InputFramesTest,
    ::testing::Values(
        FrameCase{"Tap", [](auto& s) { s.Tap(P); }, {"DH-", "--U", "---"}, {"---", "---", "---"}},
        FrameCase{"HoldTwoFrames",
                  [](auto& s) { s.Press(P).Idle(2).Release(); },
                  {"DH-", "-H-", "-H-", "--U", "---"},
                  {"---", "---", "---", "---", "---"}},
        FrameCase{"PressAndReleaseInOnePollReleaseInTheNextFrame",
                  [](auto& s) {
                    // Both events arrive together, but the release is put off by a frame;
                    // otherwise Update would never see the button held.
                    s.Frame({{.kind = Kind::Press, .position = P},
                             {.kind = Kind::Release, .position = P}});
                  },
                  {"DH-", "--U", "---"},
                  {"---", "---", "---"}},
        FrameCase{"TwoClicksInOnePollPlayOverFourFrames",
                  [](auto& s) {
                    // Events keep their order when spread out: press in frame 0, release and key
                    // down in frame 1, press in frame 2, release in frame 3. Space goes down in
                    // frame 1 because it waits behind the first release.
                    s.Frame({{.kind = Kind::Press, .position = P},
                             {.kind = Kind::Release, .position = P},
                             {.kind = Kind::KeyDown, .key = Key::Space},
                             {.kind = Kind::Press, .position = P},
                             {.kind = Kind::Release, .position = P}});
                  },
                  {"DH-", "--U", "DH-", "--U", "---"},
                  {"---", "DH-", "-H-", "-H-", "-H-"}},
        FrameCase{"ReleaseAndPressInOnePollWhileHeld",
                  [](auto& s) {
                    // The release plays in frame 1, and the new press moves to frame 2, so both
                    // edges are seen.
                    s.Press(P).Frame({{.kind = Kind::Release, .position = P},
                                      {.kind = Kind::Press, .position = P}});
                  },
                  {"DH-", "--U", "DH-", "-H-"},
                  {"---", "---", "---", "---"}},
        FrameCase{"ReleaseWithoutPress", [](auto& s) { s.Release(); }, {"---"}, {"---"}},
        FrameCase{"SecondPressWhileHeld",
                  [](auto& s) { s.Press(P).Press(P); },
                  {"DH-", "-H-"},
                  {"---", "---"}},
        FrameCase{"KeyTap",
                  [](auto& s) { s.TapKey(Key::Space); },
                  {"---", "---", "---"},
                  {"DH-", "--U", "---"}},
        FrameCase{"KeyHeldWhilePointerTaps",
                  [](auto& s) { s.KeyDown(Key::Space).Tap(P).KeyUp(Key::Space); },
                  {"---", "DH-", "--U", "---"},
                  {"DH-", "-H-", "-H-", "--U"}},
        FrameCase{"OtherKeysLeaveSpaceAlone",
                  [](auto& s) { s.TapKey(Key::Escape).TapKey(Key::A); },
                  {"---", "---", "---", "---"},
                  {"---", "---", "---", "---"}}),
    [](const auto& p) { return p.param.name; });

TEST(InputTest, ThePointerPositionFollowsMovesAndStaysAfterTheRelease) {
  TempDir dir;
  host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends());
  auto& recorder = host::CreateObject("Recorder").AddComponent<InputRecorder>();
  engine.RunFrame(1.0f / 60.0f);
  // Only the positions are cleared. The pointer list keeps its first entry, so it has seven rows
  // below against six positions.
  recorder.positions.clear();

  // One frame for the move, four for the drag (press, two moves, release) and one idle: six in
  // all.
  engine.GetInput().Scripted()->MoveTo({10, 20}).Drag({100, 100}, {200, 300}, 2).Idle();
  engine.RunFrames(6);
  // Two drag steps put the first move halfway, at (150, 200), and the second at the end point.
  const std::vector<Vec2> want = {{10, 20},   {100, 100}, {150, 200},
                                  {200, 300}, {200, 300}, {200, 300}};
  EXPECT_EQ(recorder.positions, want);
  EXPECT_EQ(recorder.pointer,
            (std::vector<std::string>{"---", "---", "DH-", "-H-", "-H-", "--U", "---"}));
}

TEST(InputTest, ClearingTheScriptDropsUnplayedFramesAndKeepsThePlayedState) {
  TempDir dir;
  host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends());
  host::ScriptedPointer& script = *engine.GetInput().Scripted();
  // Three queued frames, of which only the press gets played.
  script.Press({5, 5}).MoveTo({50, 50}).Release();
  EXPECT_EQ(script.PendingFrames(), 3u);
  engine.RunFrame(1.0f / 60.0f);
  script.Clear();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(script.Position(), Vec2(5, 5));
  EXPECT_TRUE(script.IsDown());
  // With an empty queue the frame brings no events, and the held state carries over.
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(Input::GetMouseButton(0));  // still held: the release never played
  EXPECT_EQ(Input::PointerPosition(), Vec2(5, 5));
}

}  // namespace
