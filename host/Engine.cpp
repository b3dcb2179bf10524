#include "host/Engine.h"

#include <cxxabi.h>

#include <atomic>
#include <chrono>
#include <string>

#include "host/Audio.h"
#include "host/Behaviour.h"
#include "host/Check.h"
#include "host/Errors.h"
#include "host/Guard.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/MainThread.h"
#include "host/PhysicsWorld.h"
#include "host/PrefStore.h"
#include "host/Renderer.h"
#include "host/Shader.h"
#include "host/UI.h"

namespace host {
namespace {
Engine* g_engine = nullptr;
std::atomic<size_t> g_stateSlots{0};

std::string Demangled(const char* mangled) {
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string text = status == 0 && name != nullptr ? name : mangled;
  std::free(name);
  return text;
}
std::string TypeName(const Object& object) {
  return Demangled(typeid(object).name());
}
}  // namespace

size_t detail::NextStateSlot() {
  return g_stateSlots.fetch_add(1);
}

void LogCaughtFrom(const char* where, const Object* who, std::exception_ptr error) {
  std::string message;
  std::string trace;
  try {
    std::rethrow_exception(error);
  } catch (const DataError& e) {
    if (g_engine != nullptr && g_engine->config_.keepDataErrors && !g_engine->dataErrorCaught_) {
      g_engine->dataErrorCaught_ = e.what();
      return;
    }
    message = e.what();
    trace = e.StackTrace();
  } catch (const Error& e) {
    message = e.what();
    trace = e.StackTrace();
  } catch (const std::exception& e) {
    message = Demangled(typeid(e).name()) + ": " + e.what();
  } catch (...) {
    message = "unknown exception";
  }
  std::string context = std::string("  in ") + where;
  if (who != nullptr) {
    context += " of " + TypeName(*who);
    if (const auto* c = dynamic_cast<const Component*>(who)) {
      context += " on \"" + c->GetObject().Name() + "\"";
    } else if (const auto* o = dynamic_cast<const SceneObject*>(who)) {
      context += " on \"" + o->Name() + "\"";
    }
  }
  if (trace.empty()) trace = CaptureStackTrace(1);
  Log::Exception(message, context + "\n" + trace);
}

Engine::Engine(EngineConfig config, Backends backends)
    : config_(std::move(config)),
      random_(config_.seed != 0 ? config_.seed
                                : static_cast<uint64_t>(
                                      std::chrono::steady_clock::now().time_since_epoch().count())),
      workers_(config_.workerThreads) {
  if (!PLUMVALE_CHECK(backends.renderer && backends.audio && backends.vibrator &&
                          backends.physics && backends.prefs,
                      "an engine is given a renderer, a sound output, a vibrator, physics and a "
                      "store")) {
    throw InvalidOperationError(
        "An engine needs a renderer, a sound output, a vibrator, physics and a store.");
  }
  input_ = std::make_unique<InputState>();
  if (backends.pointer) input_->SetSource(std::move(backends.pointer));
  makePhysics_ = std::move(backends.physics);
  openPrefs_ = std::move(backends.prefs);
  ui_ = std::make_unique<UIState>();
  // A second engine becomes the current one; the first, destroyed later, leaves it in place.
  PLUMVALE_CHECK(g_engine == nullptr, "one engine at a time");
  MarkMainThread();
  g_engine = this;
  audio_ = std::make_unique<Audio>(std::move(backends.audio));
  shaderGlobals_ = std::make_unique<ShaderGlobals>();
  renderer_ = std::move(backends.renderer);
  vibrator_ = std::move(backends.vibrator);
}

Engine::~Engine() {
  if (!quitSent_) Quit();
  // OnDestroy may create objects (debris, an effect); they go too while the engine exists.
  for (int round = 0; round < 8 && world_.ObjectCount() > 0; ++round) world_.DestroyAllNow();
  // Queued jobs finish while the engine they may post to is still whole; what they logged is
  // delivered now, not to whichever engine comes next.
  workers_.Join();
  Log::DeliverPending();
  scheduler_.Clear();
  // What was kept for the run, newest first (a later state may refer to an earlier one).
  for (auto slot = stateOrder_.rbegin(); slot != stateOrder_.rend(); ++slot) states_[*slot].reset();
  prefs_.reset();
  if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Instance() {
  if (!PLUMVALE_CHECK(g_engine != nullptr, "an engine exists")) {
    // Nothing to hand back: the throw reaches the caller's frame boundary, which logs it.
    throw InvalidOperationError("No engine exists.");
  }
  return *g_engine;
}

bool Engine::Exists() {
  return g_engine != nullptr;
}

PhysicsWorld& Engine::GetPhysics() {
  if (!physics_) physics_ = makePhysics_();
  return *physics_;
}

PrefStore& Engine::Prefs() {
  if (!prefs_) {
    prefs_ = openPrefs_(config_.dataDir / "prefs" / "prefs.sqlite3", config_.prefsDurability);
  }
  return *prefs_;
}

void Engine::PostToMainThread(std::function<void()> fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void Engine::DrainMainThreadQueue() {
  {
    std::lock_guard lock(postedMutex_);
    if (posted_.empty()) return;
    postedScratch_.swap(posted_);
  }
  for (auto& fn : postedScratch_) GuardedCall("main-thread job", nullptr, fn);
  postedScratch_.clear();
}

Subscription Engine::AddFrameHook(std::function<void()> hook) {
  return frameHooks_.Add([hook = std::move(hook)] { GuardedCall("frame hook", nullptr, hook); });
}

bool Engine::RemoveFrameHook(Subscription hook) {
  return frameHooks_.Remove(hook);
}

void Engine::RunFrame(float unscaledDelta) {
  TimeState& t = time_;
  t.inFrame = true;
  if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
  t.unscaledDeltaTime = unscaledDelta;
  t.unscaledTime += unscaledDelta;
  t.deltaTime = unscaledDelta * t.timeScale;
  t.time += t.deltaTime;

  // input and messages from other threads
  input_->Poll();
  vibrator_->Poll(t.unscaledTime);
  Log::DeliverPending();
  DrainMainThreadQueue();
  frameHooks_.Invoke();  // the program's per-frame hooks (AddFrameHook)
  world_.RunStarts();
  ui_->Update(*input_);  // layout, pointer over the UI, button clicks

  // fixed steps
  t.fixedAccumulator += t.deltaTime;
  int steps = 0;
  while (t.fixedAccumulator >= Time::FIXED_STEP - 1e-7 && steps < Time::MAX_STEPS_PER_FRAME) {
    t.fixedAccumulator -= Time::FIXED_STEP;
    ++steps;
    t.inFixedStep = true;
    world_.RunFixedUpdate();
    if (physics_) {  // the physics step, then the trigger stays
      physics_->Step(Time::FIXED_STEP);
      physics_->DispatchTriggerStays();
    }
    t.inFixedStep = false;
  }
  if (steps == Time::MAX_STEPS_PER_FRAME && t.fixedAccumulator > Time::FIXED_STEP) {
    t.fixedAccumulator = 0.0;  // a long stall is dropped, not replayed
  }
  if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;

  // update
  world_.RunStarts();
  world_.RunUpdate();

  // routines and delayed calls
  scheduler_.ResumeFrame();

  // late update
  world_.RunLateUpdate();

  // render
  GuardedCall("Render", nullptr, [&] { renderer_->Render(world_); });

  // end-of-frame routines
  scheduler_.ResumeEndOfFrame();

  // deferred destruction
  world_.FlushDestroyed();

  // finished scene loads
  scenes_.FinishLoads(t.frameCount);
  world_.FlushDestroyed();

  ++t.frameCount;
  t.inFrame = false;
}

void Engine::RunFrames(int count, float unscaledDelta) {
  for (int i = 0; i < count; ++i) RunFrame(unscaledDelta);
}

void Engine::SetApplicationPaused(bool paused) {
  world_.BroadcastPause(paused);
}

void Engine::Quit() {
  if (quitSent_) return;
  quitSent_ = true;
  world_.BroadcastQuit();
}

}  // namespace host
