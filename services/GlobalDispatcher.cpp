/*
 * Forwards immediate work to the current main-queue dispatcher and turns the timed calls into
 * routines of the global context. Init must come first, since every operation passes through
 * Dispatcher(), which throws while the slot is empty. The timed calls also need a context, and
 * differ in what they do without one.
 */
#include "services/GlobalDispatcher.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "host/Errors.h"
#include "host/Routine.h"
#include "services/GlobalContext.h"
#include "services/IContext.h"
#include "services/MainQueueDispatcher.h"

namespace Brindle {
namespace {

// Workers read the slot without a lock. A replaced dispatcher is kept (abandoned) until the
// process ends, so a worker that loaded the old pointer a moment before the replacement still
// posts into a live object.
std::atomic<MainQueueDispatcher*> g_MAIN_QUEUE_DISPATCHER{nullptr};
std::mutex g_initLock;
std::vector<std::unique_ptr<MainQueueDispatcher>> g_dispatchers;  // under g_initLock

// The action is taken by value, so it lives in the routine while it waits. With frames 2 it runs
// after two ends of frame; with 0 the loop is skipped and it runs before the first suspension.
host::Routine AfterFrames(int frames, IDispatcher::Action action) {
  for (int count = 0; count < frames; ++count) co_await host::EndOfFrame{};
  action();
}

host::Routine AfterDelay(float delay, IDispatcher::Action action) {
  co_await host::WaitForSeconds{delay};
  action();
}

IContext& RequireContext() {
  IContext* context = GlobalContext::Get();
  if (context == nullptr) throw host::InvalidOperationError("Setup GlobalContext first.");
  return *context;
}

}  // namespace

void GlobalDispatcher::Init() {
  std::lock_guard lock(g_initLock);
  auto dispatcher = std::make_unique<MainQueueDispatcher>();
  MainQueueDispatcher* previous = g_MAIN_QUEUE_DISPATCHER.exchange(dispatcher.get());
  g_dispatchers.push_back(std::move(dispatcher));
  // Abandoned only after the exchange, so callers loading the slot from then on already get the
  // new dispatcher.
  if (previous != nullptr) previous->Abandon();
}

MainQueueDispatcher& GlobalDispatcher::Dispatcher() {
  // Acquire pairs with the exchange in Init: a worker that sees the pointer also sees the finished
  // object behind it.
  MainQueueDispatcher* dispatcher = g_MAIN_QUEUE_DISPATCHER.load(std::memory_order_acquire);
  if (dispatcher == nullptr) {
    throw host::InvalidOperationError("Call GlobalDispatcher.Init() first.");
  }
  return *dispatcher;
}

bool GlobalDispatcher::IsMainThread() {
  return Dispatcher().IsMainThread();
}

void GlobalDispatcher::InvokeAsync(Action action) {
  Dispatcher().InvokeAsync(std::move(action));
}

void GlobalDispatcher::Invoke(Action action) {
  Dispatcher().Invoke(std::move(action));
}

void GlobalDispatcher::InvokeAfterEndOfFrame(Action action) {
  // Called only for its check: it throws before Init, ahead of the context check.
  Dispatcher();
  RequireContext().StartRoutine(AfterFrames(1, std::move(action)));
}

void GlobalDispatcher::InvokeAfterNumberOfFrames(int frames, Action action) {
  Dispatcher();
  RequireContext().StartRoutine(AfterFrames(frames, std::move(action)));
}

void GlobalDispatcher::InvokeAfterDelay(float delay, Action action) {
  Dispatcher();
  IContext* context = GlobalContext::Get();
  if (context == nullptr) return;
  context->StartRoutine(AfterDelay(delay, std::move(action)));
}

void GlobalDispatcher::RunQueue() {
  Dispatcher().RunQueue();
}

}  // namespace Brindle
