// The desktop's vibrator on a machine without a rumble device: it says it has no vibrator, and
// every call is a no-op written to the log with its length.
#include <gtest/gtest.h>

#include "host/Errors.h"
#include "host/Log.h"
#include "host/backends/sdl_gl/SdlVibrator.h"
#include "support/EngineFixture.h"

namespace {

class SdlVibratorTest : public testing_support::EngineTest {};

TEST_F(SdlVibratorTest, WithoutARumbleDeviceCallsAreLoggedNoOps) {
  host::SdlVibrator vibrator;
  if (vibrator.HasVibrator()) GTEST_SKIP() << "a rumble device is attached";
  const int64_t pattern[] = {0, 100, 50, 100};

  vibrator.Vibrate(40);
  vibrator.Vibrate(pattern, -1);
  vibrator.Poll(1.0);
  vibrator.Cancel();
  Frames(1);

  EXPECT_NE(logs.Find(host::LogLevel::Information, "vibrate 40 ms: no vibrator"), nullptr);
  EXPECT_NE(logs.Find(host::LogLevel::Information, "vibrate a pattern of 4 durations"), nullptr);
  EXPECT_EQ(logs.Count(host::LogLevel::Warning), 0u);
}

TEST_F(SdlVibratorTest, APatternADeviceWouldRefuseIsRefusedWithoutOne) {
  host::SdlVibrator vibrator;
  const int64_t pattern[] = {0, 100};
  EXPECT_THROW(vibrator.Vibrate(pattern, 2), host::ArgumentError);
}

}  // namespace
