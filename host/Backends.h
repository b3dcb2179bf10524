#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "host/AudioOut.h"
#include "host/PointerSource.h"
#include "host/PrefStore.h"
#include "host/Renderer.h"
#include "host/Vibrator.h"

namespace host {

class PhysicsWorld;

// What an engine runs on: the pieces a window and a headless run do differently, and the
// libraries behind physics and storage. The program fills the bundle and hands it to the
// engine, which names no backend itself (a run without a window:
// host/backends/Backends.h).
struct Backends {
  std::unique_ptr<Renderer> renderer;      // draws every frame
  std::unique_ptr<AudioOut> audio;         // where sound goes
  std::unique_ptr<PointerSource> pointer;  // null: a ScriptedPointer (tests and the bot)
  std::unique_ptr<Vibrator> vibrator;      // the device's vibration motor
  // Made on first use, so a run that never simulates or stores anything pays nothing.
  std::function<std::unique_ptr<PhysicsWorld>()> physics;
  std::function<std::unique_ptr<PrefStore>(const std::filesystem::path& file, PrefDurability)>
      prefs;
};

}  // namespace host
