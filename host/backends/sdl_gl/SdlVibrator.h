#pragma once

#include <memory>
#include <optional>

#include "host/VibrationPattern.h"
#include "host/Vibrator.h"

struct _SDL_Haptic;

namespace host {

// The desktop's vibrator: the rumble of the first haptic device SDL finds that offers one (a
// gamepad, most often). Patterns are stepped at the frame's poll, each buzz played as one
// rumble of its length. Without such a device every call is a no-op that says so in the log
// at information level, and HasVibrator() is false.
class SdlVibrator : public Vibrator {
 public:
  SdlVibrator();
  ~SdlVibrator() override;
  SdlVibrator(const SdlVibrator&) = delete;
  SdlVibrator& operator=(const SdlVibrator&) = delete;

  bool HasVibrator() const override { return haptic_ != nullptr; }
  void Vibrate(int64_t milliseconds) override;
  void Vibrate(std::span<const int64_t> pattern, int32_t repeat) override;
  void Cancel() override;
  void Poll(double unscaledSeconds) override;

  static constexpr float STRENGTH = 0.75f;  // of the device's strongest rumble

 private:
  void Rumble(int64_t milliseconds);
  void StopRumble();

  _SDL_Haptic* haptic_ = nullptr;
  bool subsystem_ = false;  // the haptic subsystem was started here
  double now_ = 0.0;        // unscaled seconds, as of the latest poll
  std::optional<VibrationPattern> pattern_;
  double patternStart_ = 0.0;      // unscaled seconds
  std::optional<size_t> playing_;  // the pattern part being played
};

}  // namespace host
