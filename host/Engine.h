#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/Backends.h"
#include "host/Event.h"
#include "host/Guard.h"
#include "host/PrefStore.h"
#include "host/Random.h"
#include "host/SceneLoader.h"
#include "host/Scheduler.h"
#include "host/Screen.h"
#include "host/ThreadPool.h"
#include "host/Time.h"
#include "host/World.h"

namespace host {

namespace detail {
// A slot number for each type kept with Engine::State, handed out once per process.
size_t NextStateSlot();
template <class T>
size_t StateSlot() {
  static const size_t slot = NextStateSlot();
  return slot;
}
}  // namespace detail

class Audio;
class InputState;
class PhysicsWorld;
class Renderer;
struct ShaderGlobals;
class UIState;

struct EngineConfig {
  std::filesystem::path dataDir;     // the player's data directory (created when missing)
  std::filesystem::path contentDir;  // authored data; empty: the installed data/
  uint64_t seed = 0;                 // 0: seeded from the wall clock
  int screenWidth = 1080;            // pixels (headless: a phone held upright)
  int screenHeight = 1920;
  size_t workerThreads = 2;
  // Throw-away runs (the simulator) need not survive a crash and sync nothing to disk.
  PrefDurability prefsDurability = PrefDurability::Durable;
  // Authored data that does not load (a host::DataError) escaping a callback: false logs it at
  // the frame boundary like any exception; true keeps the first one for DataErrorCaught()
  // instead, unlogged, for a program that stops on it and reports it itself (later ones are
  // logged as usual).
  bool keepDataErrors = false;
};

// Owns the engine's facilities and runs the frame loop over the backends it is given. One
// engine exists at a time; the static facades (Time, Prefs, Random::Shared, ...) reach it
// through Instance().
class Engine {
 public:
  // Every backend of `backends` but the pointer (a ScriptedPointer when absent) is needed.
  Engine(EngineConfig config, Backends backends);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Instance();
  static bool Exists();

  // One frame of `unscaledDelta` seconds of real time, in the order:
  // input, posted jobs and frame hooks → fixed steps (+ physics, trigger stays) → Update → routines
  // and delayed calls → LateUpdate → render → end-of-frame routines → deferred destruction →
  // finished scene loads.
  void RunFrame(float unscaledDelta);
  // Frames of a fixed length, for tests and tools.
  void RunFrames(int count, float unscaledDelta = 1.0f / 60.0f);

  // Tells every behaviour that the application was paused or resumed, or quits.
  void SetApplicationPaused(bool paused);
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // The message of the first data error kept at the frame boundary (EngineConfig::
  // keepDataErrors); empty while none came.
  const std::optional<std::string>& DataErrorCaught() const { return dataErrorCaught_; }

  // Runs `fn` on the main thread at the start of the next frame; callable from any thread.
  void PostToMainThread(std::function<void()> fn);

  // Calls `hook` once every frame, on the main thread, at one fixed point: after the input poll,
  // the delivery of log messages written on other threads and the jobs posted to the main
  // thread, before the first Start and the fixed steps of the frame. So work that other threads
  // hand over through a queue of the program's own is seen by this frame's callbacks. Each hook
  // runs inside the frame's exception boundary; hooks run in the order they were added; one
  // added by a hook first runs next frame, one removed is not called again. Main thread only.
  Subscription AddFrameHook(std::function<void()> hook);
  bool RemoveFrameHook(Subscription hook);

  const EngineConfig& Config() const { return config_; }
  World& GetWorld() { return world_; }
  SceneLoader& Scenes() { return scenes_; }
  Scheduler& GetScheduler() { return scheduler_; }
  TimeState& Clock() { return time_; }
  Random& Rng() { return random_; }
  ThreadPool& Workers() { return workers_; }
  PrefStore& Prefs();
  PhysicsWorld& GetPhysics();            // made on first use
  Audio& GetAudio() { return *audio_; }  // sound output, mixer and clips
  ShaderGlobals& GetShaderGlobals() { return *shaderGlobals_; }
  Renderer& GetRenderer() { return *renderer_; }
  Vibrator& GetVibrator() { return *vibrator_; }
  ScreenState& GetScreen() { return screen_; }
  InputState& GetInput() { return *input_; }  // pointer source, pointer and key state
  UIState& GetUI() { return *ui_; }

  // The engine's one T, made on first use: state that a subsystem keeps for the run (the
  // scene flow, the loaded catalogue, the lists of cameras and canvases) lives here rather than
  // in statics, so every engine starts clean and leaves nothing behind. Destroyed with the
  // engine, newest first, once its objects are gone. Main thread only.
  template <class T>
  T& State() {
    const size_t slot = detail::StateSlot<T>();
    if (slot >= states_.size()) states_.resize(slot + 1);
    std::unique_ptr<StateBase>& held = states_[slot];
    if (!held) {
      held = std::make_unique<Held<T>>();
      stateOrder_.push_back(slot);
    }
    return static_cast<Held<T>&>(*held).value;
  }

 private:
  friend void LogCaughtFrom(const char* where, const Object* who, std::exception_ptr error);
  struct StateBase {
    virtual ~StateBase() = default;
  };
  template <class T>
  struct Held final : StateBase {
    T value{};
  };
  void DrainMainThreadQueue();

  EngineConfig config_;
  ScreenState screen_{config_.screenWidth, config_.screenHeight};
  std::unique_ptr<InputState> input_;
  std::unique_ptr<UIState> ui_;
  TimeState time_;
  Random random_;
  std::function<std::unique_ptr<PhysicsWorld>()> makePhysics_;
  std::unique_ptr<PhysicsWorld> physics_;  // before world_: outlives the components
  World world_;
  Scheduler scheduler_;
  SceneLoader scenes_;
  ThreadPool workers_;
  std::function<std::unique_ptr<PrefStore>(const std::filesystem::path&, PrefDurability)>
      openPrefs_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<ShaderGlobals> shaderGlobals_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Vibrator> vibrator_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> postedScratch_;
  Event<> frameHooks_;
  bool quitRequested_ = false;
  bool quitSent_ = false;
  std::optional<std::string> dataErrorCaught_;
  std::vector<std::unique_ptr<StateBase>> states_;  // by slot
  std::vector<size_t> stateOrder_;                  // slots, oldest first
};

}  // namespace host
