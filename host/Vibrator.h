#pragma once

#include <cstdint>
#include <span>

namespace host {

// The device's vibration motor, as the platform offers it. Durations are milliseconds; a
// duration of 0 or less buzzes nothing. A pattern alternates waits and buzzes, starting with
// a wait ({wait, buzz, wait, buzz, ...}); `repeat` is the index the pattern loops back to
// when it ends, or -1 to play it once (VibrationPattern steps it). A new call replaces
// whatever is still buzzing. The headless backend records every call; the desktop one drives
// a rumble device when one is attached.
class Vibrator {
 public:
  virtual ~Vibrator() = default;

  // A motor is there to buzz; false when calls are accepted but nothing can be felt.
  virtual bool HasVibrator() const = 0;
  virtual void Vibrate(int64_t milliseconds) = 0;
  // Throws host::ArgumentError when `repeat` is outside -1 .. size - 1 or a duration is
  // negative, as the phone platforms do.
  virtual void Vibrate(std::span<const int64_t> pattern, int32_t repeat) = 0;
  virtual void Cancel() = 0;

  // Once a frame, at the input poll, with the unscaled time in seconds: a device that steps
  // patterns itself does it here, on the main thread.
  virtual void Poll(double unscaledSeconds) {}
};

}  // namespace host
