/*
 * Appends one record per vibration request, in call order and stamped with the frame, or with
 * frame 0 when no engine exists.
 */
#include "host/backends/headless/HeadlessVibrator.h"

#include "host/Engine.h"
#include "host/Time.h"
#include "host/VibrationPattern.h"

namespace host {
namespace {
int64_t Frame() {
  return Engine::Exists() ? Time::FrameCount() : 0;
}
}  // namespace

void HeadlessVibrator::Vibrate(int64_t milliseconds) {
  calls_.push_back(
      {.kind = VibrationRecord::Kind::Buzz, .milliseconds = milliseconds, .frame = Frame()});
}

void HeadlessVibrator::Vibrate(std::span<const int64_t> pattern, int32_t repeat) {
  (void)VibrationPattern(pattern, repeat);  // refuses what a device would refuse
  // Made after the pattern check, so a pattern that throws there leaves no record. The values are
  // copied out of the span, whose buffer need not outlive the call.
  calls_.push_back({.kind = VibrationRecord::Kind::Pattern,
                    .pattern = {pattern.begin(), pattern.end()},
                    .repeat = repeat,
                    .frame = Frame()});
}

void HeadlessVibrator::Cancel() {
  calls_.push_back({.kind = VibrationRecord::Kind::Cancel, .frame = Frame()});
}

}  // namespace host
