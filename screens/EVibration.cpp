/*
 * Forwards each vibration call to the engine's vibrator, looked up anew every time, so no pointer
 * is kept that could outlive the engine.
 */
#include "screens/EVibration.h"

#include "host/Engine.h"
#include "host/Vibrator.h"

namespace {
// Null stands for no engine: callers test it, and Instance is reached only after Exists has
// agreed.
host::Vibrator* Device() {
  return host::Engine::Exists() ? &host::Engine::Instance().GetVibrator() : nullptr;
}
}  // namespace

void EVibration::Vibrate(int64_t milliseconds) {
  if (host::Vibrator* device = Device()) device->Vibrate(milliseconds);
}

void EVibration::Vibrate(std::span<const int64_t> pattern, int32_t repeat) {
  if (host::Vibrator* device = Device()) device->Vibrate(pattern, repeat);
}

void EVibration::Vibrate() {
  Vibrate(TAP_MILLISECONDS);
}

void EVibration::Cancel() {
  if (host::Vibrator* device = Device()) device->Cancel();
}

bool EVibration::HasVibrator() {
  const host::Vibrator* device = Device();
  return device != nullptr && device->HasVibrator();
}
