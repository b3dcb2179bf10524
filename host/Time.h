#pragma once

#include <cstdint>

namespace host {

// The engine's clocks. Game time is scaled by TimeScale (0 freezes it, and with it the fixed
// steps, scaled waits and delayed calls); unscaled time always runs.
class Time {
 public:
  static constexpr float FIXED_STEP = 0.02f;  // seconds of scaled time per physics step
  static constexpr int MAX_STEPS_PER_FRAME = 5;  // a slow frame catches up at most this many

  static float GameTime();               // scaled seconds since the engine started
  static float DeltaTime();          // scaled seconds of this frame (the fixed step inside one)
  static float UnscaledTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return FIXED_STEP; }
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int64_t FrameCount();       // frames completed before this one
  static bool InFixedStep();

  // Double-precision scaled time, for the scheduler's comparisons.
  static double TimeExact();
  static double UnscaledTimeExact();
};

// Clock state, owned by the engine.
struct TimeState {
  double time = 0.0;
  double unscaledTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  double fixedAccumulator = 0.0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
  bool inFrame = false;  // inside RunFrame; false between frames
};

}  // namespace host
