/*
 * Drives animators through engine frames of chosen lengths and checks their states, events and
 * poses, and the errors raised for bad controller data. A controller comes either from a JSON body
 * written in the test or by name from the game's own data. A test sets parameters or binds events,
 * runs frames, then reads the state, its time or the calls it recorded. Setting a parameter can
 * change the state at once, while clip time moves with the frames, so the order of the two
 * matters.
 */
#include "host/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/DataReader.h"
#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Json.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

constexpr float FRAME = 1.0f / 60.0f;

// The one controller of a data text {"controllers": {"Test": ...}}.
host::AnimatorControllerPtr Controller(const std::string& body) {
  // The body is a complete JSON object; the added braces close "controllers" and the document.
  // Error messages start with the name test.json, and a bad body leaves this function as a
  // host::DataError.
  const host::Json doc = host::ParseJson(R"({"controllers": {"Test": )" + body + "}}", "test.json");
  return host::AnimatorControllers::FromData(host::DataReader(doc, "test.json")).Find("Test");
}

// A behaviour whose frame steps the test fills in.
class Probe : public host::Behaviour {
 public:
  // Either function may stay empty, and its step then does nothing. A test can fill them in after
  // some frames have already run.
  std::function<void()> onUpdate;
  std::function<void()> onLateUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

struct Fire {
  double gameTime;
  float delta;
};

class AnimatorTest : public ::testing::Test {
 protected:
  // The directory is declared before the engine because the config takes its path; it is therefore
  // also destroyed after the engine.
  TempDir dir;
  host::Engine engine{host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends()};
};

// ---- events ----

const char* ONE_EVENT = R"({"states": [{"name": "Run", "length": 1,
                                        "events": [{"time": 0.5, "call": "Mark"}]}]})";

class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<float> {};

// With 0.07 s frames the seventh ends at 0.49 s and the eighth at 0.56 s, so the event belongs to
// the eighth: 0.56 is past 0.5, and 0.56 - 0.07 is not. Frames of 0.25 s land on 0.5 itself, which
// counts as passed.
TEST_P(AnimatorEventTest, EventAtHalfASecondFiresOnceInTheFrameThatPassesIt) {
  const float frame = GetParam();
  auto& animator = host::CreateObject("Clip").AddComponent<host::Animator>(Controller(ONE_EVENT));
  std::vector<Fire> fires;
  animator.BindEvent("Mark", [&] {
    fires.push_back({host::Time::TimeExact(), host::Time::DeltaTime()});
  });

  while (host::Time::GameTime() < 0.95f) engine.RunFrame(frame);

  ASSERT_EQ(fires.size(), 1u);
  EXPECT_GE(fires[0].gameTime, 0.5 - 1e-6);            // 0.5 s have passed in that frame...
  EXPECT_LT(fires[0].gameTime - fires[0].delta, 0.5);  // ...and had not before it
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, AnimatorEventTest,
                         ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f, 0.07f, 0.1f, 0.25f),
                         [](const ::testing::TestParamInfo<float>& p) {
                           // std::to_string gives text such as 0.016667, but GoogleTest accepts
                           // only letters, digits and underscores in a case name.
                           return testing_support::IdentifierOf(std::to_string(p.param)) + "_s";
                         });

TEST_F(AnimatorTest, TimeScaleZeroFreezesTheClipAndItsEvents) {
  auto& animator = host::CreateObject("Clip").AddComponent<host::Animator>(Controller(ONE_EVENT));
  int fires = 0;
  animator.BindEvent("Mark", [&] { ++fires; });
  engine.RunFrames(12, FRAME);  // 0.2 s played
  host::Time::SetTimeScale(0.0f);
  engine.RunFrames(120, FRAME);  // two real seconds of pause
  EXPECT_EQ(fires, 0);
  EXPECT_NEAR(animator.StateTime(), 0.2f, 1e-4f);

  host::Time::SetTimeScale(1.0f);
  // 12 + 17 = 29 scaled frames put the clip at 0.483 s, and two more at 0.517 s. The 30th ends at
  // about 0.5 s, where rounding would decide, so nothing is checked there.
  engine.RunFrames(17, FRAME);  // 0.483 s
  EXPECT_EQ(fires, 0);
  engine.RunFrames(2, FRAME);
  EXPECT_EQ(fires, 1);
}

TEST_F(AnimatorTest, AnUnscaledAnimatorPlaysWhileTheGameIsPaused) {
  auto& animator = host::CreateObject("Pause page")
                       .AddComponent<host::Animator>(Controller(ONE_EVENT),
                                                     host::AnimatorDef{.unscaledTime = true});
  int fires = 0;
  animator.BindEvent("Mark", [&] { ++fires; });
  host::Time::SetTimeScale(0.0f);
  // 31 frames are 0.517 s of unscaled time, just past the event, although game time stands still.
  engine.RunFrames(31, FRAME);
  EXPECT_EQ(fires, 1);
}

// The event is due once per pass of the loop, at 0.1 s plus a multiple of 0.4 s, however the
// passes are split into frames. A frame that spans several passes has to fire it several times.
TEST_F(AnimatorTest, ALoopingClipFiresItsEventEveryLoop) {
  auto& animator = host::CreateObject("Loop").AddComponent<host::Animator>(Controller(
      R"({"states": [{"name": "Spin", "length": 0.4, "loop": true,
                      "events": [{"time": 0.1, "call": "Tick"}]}]})"));
  int ticks = 0;
  animator.BindEvent("Tick", [&] { ++ticks; });
  engine.RunFrames(120, FRAME);  // 2 s: ticks at 0.1, 0.5, 0.9, 1.3, 1.7
  EXPECT_EQ(ticks, 5);
  engine.RunFrame(1.0f);  // one long frame over two and a half loops: 2.1, 2.5, 2.9
  EXPECT_EQ(ticks, 8);
}

// ---- the page's closing trigger, against a delayed call made at the same moment ----

class PageCloseTest : public AnimatorTest, public ::testing::WithParamInterface<bool> {};

// 0.525 s is 31.5 frames, so the clip's end and the delayed call both fall in the 32nd frame after
// Close. In that frame the animator has to be finished before the call runs, whichever component
// was added first.
TEST_P(PageCloseTest, CloseEndsAfter0525SecondsBeforeTheDelayedHideRuns) {
  const bool closerFirst = GetParam();  // the page's logic updates before its animator, or after
  host::SceneObject& page = host::CreateObject("IntroPage");
  Probe* closer = closerFirst ? &page.AddComponent<Probe>() : nullptr;
  auto& animator = page.AddComponent<host::Animator>("Page");
  if (!closerFirst) closer = &page.AddComponent<Probe>();

  engine.RunFrames(30, FRAME);
  ASSERT_TRUE(animator.IsInState("Idle"));  // the opening has played

  double closedAt = -1.0;
  bool finishedWhenHidden = false;
  std::vector<std::pair<double, bool>> frames;  // (seconds since Close, finished)
  closer->onUpdate = [&] {
    // Close is sent in one frame only: from then on closedAt holds its time and the step returns
    // early.
    if (closedAt >= 0.0) return;
    closedAt = host::Time::TimeExact();
    // The transition happens inside SetTrigger, so the new state can be read without running
    // another frame.
    animator.SetTrigger("Close");
    EXPECT_TRUE(animator.IsInState("Closed"));
    EXPECT_FALSE(animator.IsTriggerSet("Close"));  // consumed by the transition
    closer->Invoke(0.525f, [&] { finishedWhenHidden = animator.StateFinished(); });
  };
  closer->onLateUpdate = [&] {
    if (closedAt >= 0.0)
      frames.emplace_back(host::Time::TimeExact() - closedAt, animator.StateFinished());
  };
  engine.RunFrames(45, FRAME);

  EXPECT_TRUE(finishedWhenHidden);
  // The frame that sends Close must add nothing to the closing clip. With the logic first, the
  // animator still updates in that frame; counting it would finish the clip after 31 frames, at
  // 0.517 s, and fail this check.
  for (const auto& [since, finished] : frames) {
    EXPECT_EQ(finished, since >= 0.525 - 1e-9) << since << " s after Close";
  }
  EXPECT_TRUE(animator.IsInState("Closed"));  // and it stays closed
}

INSTANTIATE_TEST_SUITE_P(UpdateOrder, PageCloseTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "LogicFirst" : "AnimatorFirst");
                         });

// ---- bools, exit times, restarts ----

TEST_F(AnimatorTest, ExitTimeTransitionsKeepTheTimeTheClipRanOver) {
  // exitTime is measured in clip lengths, so 1 means 0.3 s here. Two frames make 0.5 s, and the
  // 0.2 s left over go to Idle.
  auto& animator = host::CreateObject("Page").AddComponent<host::Animator>(Controller(R"({
      "states": [{"name": "Open", "length": 0.3}, {"name": "Idle", "length": 1, "loop": true}],
      "transitions": [{"from": "Open", "to": "Idle", "exitTime": 1}]})"));
  engine.RunFrame(0.25f);
  EXPECT_TRUE(animator.IsInState("Open"));
  engine.RunFrame(0.25f);
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_NEAR(animator.StateTime(), 0.2f, 1e-5f);  // Idle began at 0.3 s, not at 0.5 s
}

TEST_F(AnimatorTest, TheCarryOffRunsOnDieAndSwitchingBackOnRestartsIt) {
  host::SceneObject& destroyer = host::CreateObject("HoleDestoyer");
  auto& animator = destroyer.AddComponent<host::Animator>("Destroyer");
  std::vector<std::string> calls;
  animator.BindEvent("OnFrameNeedOpenDoor", [&] { calls.push_back("door"); });
  animator.BindEvent("OnEndAnimation", [&] {
    calls.push_back("end");
    destroyer.SetActive(false);  // the destroyer frees itself from its own event
  });
  engine.RunFrames(10, FRAME);
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_TRUE(calls.empty());

  animator.SetBool("Die", true);
  EXPECT_TRUE(animator.IsInState("CarryOff"));
  // 300 frames are 5 s, long enough for both events. The list proves their order and that neither
  // fires twice, even though the second callback switches off the animator's own object.
  engine.RunFrames(300, FRAME);
  EXPECT_EQ(calls, (std::vector<std::string>{"door", "end"}));
  EXPECT_FALSE(destroyer.ActiveSelf());

  // Switching the object on resets the animator within the call. No frame runs before these
  // checks, so the state time is exactly 0.
  destroyer.SetActive(true);
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_FALSE(animator.GetBool("Die"));  // parameters are back at their defaults
  EXPECT_EQ(animator.StateTime(), 0.0f);
}

// SetBool changes the state at once in both directions, and the bool keeps its value after the
// transition, unlike a trigger.
TEST_F(AnimatorTest, BoolsSwitchBackAndForth) {
  auto& animator = host::CreateObject("GoldenTimeText").AddComponent<host::Animator>("Dance");
  engine.RunFrames(5, FRAME);
  EXPECT_TRUE(animator.IsInState("Still"));
  animator.SetBool("Dance", true);
  EXPECT_TRUE(animator.GetBool("Dance"));
  EXPECT_TRUE(animator.IsInState("Dance"));
  engine.RunFrames(20, FRAME);
  animator.SetBool("Dance", false);
  EXPECT_TRUE(animator.IsInState("Still"));
}

// A missing name, or one of another kind, is ignored without an exception, and reading a missing
// bool gives false.
TEST_F(AnimatorTest, AnUnknownParameterChangesNothing) {
  auto& animator = host::CreateObject("Page").AddComponent<host::Animator>("Page");
  animator.SetBool("Close", true);  // a trigger, not a bool
  animator.SetTrigger("Missing");
  EXPECT_FALSE(animator.GetBool("Missing"));
  EXPECT_TRUE(animator.IsInState("Open"));
}

// ---- property tracks ----

struct PoseCase {
  float time;  // seconds into the clip
  float scale;
  float offsetX;
  float alpha;
  float rotationY;
};

void PrintTo(const PoseCase& c, std::ostream* os) {
  *os << "at " << c.time << " s";
}

class AnimatorPoseTest : public AnimatorTest, public ::testing::WithParamInterface<PoseCase> {};

// At 0.625 s the scale is 1 + 2 * 0.625 = 2.25, the offset holds its last key, alpha is (0.625 -
// 0.25) / 0.5 = 0.75, and the rotation is a quarter of the way back from 90, at 67.5. Before its
// first key at 0.25 s, alpha holds that key's 0.
TEST_P(AnimatorPoseTest, TracksInterpolateLinearlyAndHoldTheirEnds) {
  auto& animator = host::CreateObject("Shape").AddComponent<host::Animator>(Controller(R"({
      "states": [{"name": "Move", "length": 1, "tracks": {
        "scale": [[0, 1], [1, 3]],
        "offset": [[0, [0, 0, 0]], [0.5, [2, 0, -1]]],
        "alpha": [[0.25, 0], [0.75, 1]],
        "rotation": [[0, [0, 0, 0]], [0.5, [0, 90, 0]], [1, [0, 0, 0]]]}}]})"));
  const PoseCase& c = GetParam();
  // The case times are multiples of the step, so 0.625 s takes exactly five frames. At time 0 no
  // frame runs, and the pose is that of a new animator.
  for (float t = 0.0f; t < c.time; t += 0.125f) engine.RunFrame(0.125f);  // exact in binary
  const host::AnimatorPose pose = animator.CurrentPose();
  EXPECT_FLOAT_EQ(pose.scale.x, c.scale);
  EXPECT_FLOAT_EQ(pose.scale.z, c.scale);
  EXPECT_FLOAT_EQ(pose.offset.x, c.offsetX);
  // The offset runs from zero to [2, 0, -1], so z is minus half of x throughout.
  EXPECT_FLOAT_EQ(pose.offset.z, -c.offsetX / 2.0f);
  EXPECT_FLOAT_EQ(pose.alpha, c.alpha);
  EXPECT_FLOAT_EQ(pose.rotation.y, c.rotationY);
}

INSTANTIATE_TEST_SUITE_P(Times, AnimatorPoseTest,
                         ::testing::Values(PoseCase{0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
                                           PoseCase{0.25f, 1.5f, 1.0f, 0.0f, 45.0f},
                                           PoseCase{0.5f, 2.0f, 2.0f, 0.5f, 90.0f},
                                           PoseCase{0.625f, 2.25f, 2.0f, 0.75f, 67.5f},
                                           PoseCase{1.0f, 3.0f, 2.0f, 1.0f, 0.0f},
                                           PoseCase{2.0f, 3.0f, 2.0f, 1.0f, 0.0f}),
                         testing_support::PrintedName());

// ---- data ----

struct BadControllerCase {
  std::string body;
  // The message from the member's path onwards, without the "test.json: controllers.Test." that
  // the test puts in front.
  std::string error;
};

class AnimatorControllerDataTest : public ::testing::TestWithParam<BadControllerCase> {};

TEST_P(AnimatorControllerDataTest, ProblemsNameTheMember) {
  try {
    Controller(GetParam().body);
    FAIL() << "no error";
  } catch (const host::DataError& e) {
    EXPECT_EQ(std::string(e.what()), "test.json: controllers.Test." + GetParam().error);
  }
}

// Each body breaks one rule, so the expected message does not depend on the order of the checks.
// Case names are made from the messages, and GoogleTest needs them to be unique.
INSTANTIATE_TEST_SUITE_P(
    Problems, AnimatorControllerDataTest,
    ::testing::Values(
        BadControllerCase{R"({"states": []})", "states: a controller needs at least one state"},
        BadControllerCase{R"({"states": [{"name": "A", "length": 0}]})",
                          "states[0].length: length must be > 0 seconds"},
        BadControllerCase{R"({"states": [{"name": "A", "length": 1,
                              "events": [{"time": 2, "call": "X"}]}]})",
                          "states[0].events[0].time: event time outside the clip [0, length]"},
        BadControllerCase{
            R"({"states": [{"name": "A", "length": 1, "tracks": {"size": [[0, 1]]}}]})",
            "states[0].tracks.size: unknown property \"size\" (scale, offset, rotation, alpha)"},
        BadControllerCase{R"({"states": [{"name": "A", "length": 1}],
                              "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
                          "transitions[0].to: unknown state \"B\""},
        BadControllerCase{R"({"states": [{"name": "A", "length": 1}],
                              "transitions": [{"from": "any", "to": "A", "when": {"Go": true}}]})",
                          "transitions[0].when.Go: unknown parameter \"Go\""},
        BadControllerCase{
            R"({"parameters": {"Go": "trigger"}, "states": [{"name": "A", "length": 1}],
                              "transitions": [{"from": "any", "to": "A", "when": {"Go": false}}]})",
            "transitions[0].when.Go: a trigger condition can only be true (the trigger is set)"},
        BadControllerCase{
            R"({"parameters": {"Go": 1}, "states": [{"name": "A", "length": 1}]})",
            "parameters.Go: expected true or false (a bool and its default) or \"trigger\""}),
    [](const ::testing::TestParamInfo<BadControllerCase>& p) {
      return testing_support::IdentifierOf(p.param.error);
    });

// The controllers the game drives, with the parameters and events its components use.
struct ShippedCase {
  std::string controller;
  std::vector<std::string> bools;
  std::vector<std::string> triggers;
  std::vector<std::string> events;
};

class ShippedControllersTest : public ::testing::TestWithParam<ShippedCase> {};

TEST_P(ShippedControllersTest, HaveTheParametersAndEventsTheGameUses) {
  const ShippedCase& c = GetParam();
  const host::AnimatorControllerPtr controller = host::AnimatorControllers::Get(c.controller);
  // Returns a kind even for a missing name, which keeps -1 from being used as an index. For a
  // missing bool that fallback satisfies the kind check, so EXPECT_GE is what fails the test.
  // ASSERT_GE would not compile here, as it needs a function returning void.
  auto kindOf = [&](const std::string& name) {
    const int i = controller->FindParameter(name);
    EXPECT_GE(i, 0) << name;
    return i < 0 ? host::ParameterKind::Bool : controller->parameters[static_cast<size_t>(i)].kind;
  };
  for (const auto& b : c.bools) {
    EXPECT_EQ(kindOf(b), host::ParameterKind::Bool) << b;
  }
  for (const auto& t : c.triggers) {
    EXPECT_EQ(kindOf(t), host::ParameterKind::Trigger) << t;
  }
  for (const auto& e : c.events) {
    // The event may sit in any of the controller's states; one is enough.
    bool found = false;
    for (const auto& s : controller->states) {
      for (const auto& event : s.events) found = found || event.call == e;
    }
    EXPECT_TRUE(found) << e;
  }
}

// An empty list checks nothing, so Tornado is tested for its event alone. Controller names serve
// as case names, so each can be listed only once.
INSTANTIATE_TEST_SUITE_P(
    Data, ShippedControllersTest,
    ::testing::Values(
        ShippedCase{"Page", {}, {"Close"}, {}},
        ShippedCase{"Destroyer", {"Die"}, {}, {"OnFrameNeedOpenDoor", "OnEndAnimation"}},
        ShippedCase{"SlotDestroyer", {"Die"}, {}, {"OnFrameNeedOpenDoor", "OnEndAnimation"}},
        ShippedCase{"Hole", {}, {"Open"}, {}},
        ShippedCase{"Curtain", {"Show"}, {}, {"OnShowAnimationEnd", "OnHideAnimationEnd"}},
        ShippedCase{"Tornado", {}, {}, {"OnEndAnimation"}}, ShippedCase{"Dance", {"Dance"}, {}, {}},
        ShippedCase{"Plant", {"Show", "Active"}, {}, {}},
        ShippedCase{"NodeIcon", {"Show"}, {}, {}}),
    [](const auto& param) { return param.param.controller; });

TEST(AnimatorControllersTest, AnUnknownControllerNamesTheFile) {
  try {
    host::AnimatorControllers::Get("Nope");
    FAIL() << "no error";
  } catch (const host::DataError& e) {
    // Only part of the message is matched, which leaves room for a path before the file name.
    EXPECT_NE(std::string(e.what()).find("animations.json: no animator controller \"Nope\""),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
