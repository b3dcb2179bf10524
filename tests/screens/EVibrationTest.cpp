// Vibration: what the game's calls ask of the engine's vibrator, as the headless backend records
// them, the short tap of the parameterless call, and the press feedback of the Haptic component.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/Button.h"
#include "host/Canvas.h"
#include "host/Errors.h"
#include "host/Input.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/ScriptedPointer.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "host/backends/headless/HeadlessVibrator.h"
#include "screens/EVibration.h"
#include "screens/Haptic.h"
#include "support/CaseNames.h"
#include "support/EngineFixture.h"

namespace {

using Kind = host::VibrationRecord::Kind;

class VibrationTest : public testing_support::EngineTest {
 protected:
  const std::vector<host::VibrationRecord>& Calls() const {
    // A cast to a reference throws std::bad_cast if the engine runs another kind of vibrator, so a
    // wrong set-up cannot pass as an empty record.
    return dynamic_cast<host::HeadlessVibrator&>(engine->GetVibrator()).Calls();
  }

  // A button on a screen canvas, with a Haptic beside it.
  host::Button& ButtonWithHaptic(int64_t milliseconds) {
    auto& canvas = host::CreateObject("Canvas");
    canvas.AddComponent<host::Canvas>();
    auto& object = host::CreateObject("Button", &canvas.GetTransform());
    // The size gives the button an area on the screen, whose centre the click test taps.
    object.AddComponent<host::RectTransform>(
        host::RectTransformDef{.sizeDelta = host::Vec2(200.0f, 100.0f)});
    auto& button = object.AddComponent<host::Button>();
    // The length is set after the component is added but before the first frame runs, so the
    // button is ready to be clicked when this returns.
    object.AddComponent<Haptic>().Milliseconds = milliseconds;
    Frames(1);
    return button;
  }
};

struct CallCase {
  std::string name;
  // Held as a function because the cases are built when the suite is registered, before a test's
  // SetUp has made an engine to vibrate with.
  std::function<void()> call;
  Kind kind;
  int64_t milliseconds;
  std::vector<int64_t> pattern;
  // -1 where nothing repeats. A buzz or a cancel also records an empty pattern, and a pattern or a
  // cancel records 0 milliseconds.
  int32_t repeat;
};

void PrintTo(const CallCase& c, std::ostream* os) {
  *os << c.name;
}

class VibrationCallTest : public VibrationTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(VibrationCallTest, ReachesTheVibratorWithItsLengths) {
  const CallCase& c = GetParam();
  c.call();

  // Asserted before the first record is read, and it also rules out a call that reaches the
  // vibrator twice.
  ASSERT_EQ(Calls().size(), 1u);
  const host::VibrationRecord& call = Calls()[0];
  EXPECT_EQ(call.kind, c.kind);
  EXPECT_EQ(call.milliseconds, c.milliseconds);
  EXPECT_EQ(call.pattern, c.pattern);
  EXPECT_EQ(call.repeat, c.repeat);
}

// At namespace scope the lambdas below can use it without capturing it, which they need to do as
// they run long after the case list was built.
const int64_t HEARTBEAT[] = {0, 60, 80, 120};

INSTANTIATE_TEST_SUITE_P(
    Calls, VibrationCallTest,
    ::testing::Values(
        CallCase{"ALength", [] { EVibration::Vibrate(250); }, Kind::Buzz, 250, {}, -1},
        // No vibrator buzzes for no length: the parameterless call is a short tap.
        CallCase{"TheShortTap", [] { EVibration::Vibrate(); }, Kind::Buzz, 40, {}, -1},
        CallCase{"APatternOnce",
                 [] { EVibration::Vibrate(HEARTBEAT, -1); },
                 Kind::Pattern,
                 0,
                 {0, 60, 80, 120},
                 -1},
        CallCase{"APatternRepeatingItsBuzzes",
                 [] { EVibration::Vibrate(HEARTBEAT, 1); },
                 Kind::Pattern,
                 0,
                 {0, 60, 80, 120},
                 1},
        CallCase{"Cancel", [] { EVibration::Cancel(); }, Kind::Cancel, 0, {}, -1}),
    testing_support::CaseName());

TEST_F(VibrationTest, TheTapIsFortyMilliseconds) {
  EXPECT_EQ(EVibration::TAP_MILLISECONDS, 40);
}

TEST_F(VibrationTest, APatternRepeatingFromOutsideItIsRefusedAndNothingBuzzes) {
  // Caught by hand so that the message can be checked too. The pattern has indices 0 to 3, so 4 is
  // the first one outside it.
  try {
    EVibration::Vibrate(HEARTBEAT, 4);
    FAIL() << "no error";
  } catch (const host::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "The repeat index 4 is outside the pattern of 4 durations.");
  }
  // The index has to be checked before the vibrator is reached: not even a cancel may be recorded.
  EXPECT_TRUE(Calls().empty());
}

TEST_F(VibrationTest, AHeadlessRunHasNoVibratorAndSaysSo) {
  EXPECT_FALSE(EVibration::HasVibrator());
  EXPECT_FALSE(EVibration::isAndroid());
}

// An engine whose vibrator reports a motor: HasVibrator answers what the device says.
class DeviceVibrationTest : public VibrationTest {
 protected:
  // Replaces the base SetUp without calling it, because the backends are handed over when the
  // engine is constructed. They are moved, since the vibrator is held by a std::unique_ptr.
  void SetUp() override {
    host::Backends backends;
    backends.vibrator = std::make_unique<host::HeadlessVibrator>(true);
    engine =
        std::make_unique<host::Engine>(Config(), host::WithHeadlessDefaults(std::move(backends)));
  }
};

TEST_F(DeviceVibrationTest, HasVibratorIsTheDevicesAnswer) {
  EXPECT_TRUE(EVibration::HasVibrator());
}

TEST_F(VibrationTest, AButtonWithAHapticTapsOncePerClick) {
  // 25 differs from the 40 of the parameterless tap, so the record shows that the component's own
  // length was used.
  host::Button& button = ButtonWithHaptic(25);

  engine->GetInput().Scripted()->Tap(button.GetRectTransform().ScreenRect().Center());
  Frames(4);

  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].kind, Kind::Buzz);
  EXPECT_EQ(Calls()[0].milliseconds, 25);
}

TEST_F(VibrationTest, ADestroyedHapticNoLongerTapsOnItsButtonsClicks) {
  host::Button& button = ButtonWithHaptic(25);
  host::Destroy(*button.GetObject().GetComponent<Haptic>());
  Frames(1);

  // Invokes the click event directly, since the button itself is still there. A listener left
  // behind would call into the destroyed component.
  button.OnClick.Invoke();

  EXPECT_TRUE(Calls().empty());
}

}  // namespace
