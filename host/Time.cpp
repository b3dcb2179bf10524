/*
 * Reads the engine's clock state, narrowing its double times to float for everyday use.
 */
#include "host/Time.h"

#include "host/Engine.h"

namespace host {
namespace {
TimeState& Clock() { return Engine::Instance().Clock(); }
}  // namespace

// At 360000 seconds neighbouring floats are about 0.03 apart, more than a fixed step; TimeExact
// keeps the precision.
float Time::GameTime() { return static_cast<float>(Clock().time); }
float Time::DeltaTime() { return Clock().inFixedStep ? FIXED_STEP : Clock().deltaTime; }
float Time::UnscaledTime() { return static_cast<float>(Clock().unscaledTime); }
float Time::UnscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::TimeScale() { return Clock().timeScale; }
// Negative scales become 0, so time never runs backwards.
void Time::SetTimeScale(float scale) { Clock().timeScale = scale < 0.0f ? 0.0f : scale; }
int64_t Time::FrameCount() { return Clock().frameCount; }
bool Time::InFixedStep() { return Clock().inFixedStep; }
double Time::TimeExact() { return Clock().time; }
double Time::UnscaledTimeExact() { return Clock().unscaledTime; }

}  // namespace host
