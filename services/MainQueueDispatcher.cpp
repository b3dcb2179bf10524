#include "services/MainQueueDispatcher.h"

#include <condition_variable>
#include <exception>
#include <memory>

#include "host/Check.h"
#include "host/Errors.h"
#include "host/Guard.h"

namespace Brindle {

MainQueueDispatcher::MainQueueDispatcher() : _MainThread(std::this_thread::get_id()) {}

bool MainQueueDispatcher::IsMainThread() const {
  return std::this_thread::get_id() == _MainThread;
}

void MainQueueDispatcher::InvokeAsync(Action action) {
  if (IsMainThread()) {
    action();
    return;
  }
  std::lock_guard lock(_Lock);
  _Actions.push_back(std::move(action));
}

namespace {

// What a worker waiting in Invoke learns from the main thread: that the action ran, and what it
// threw. The error is moved out by the worker, so the worker, not the main thread, is the last
// to hold the exception and destroys it.
struct Handoff {
  std::mutex lock;
  std::condition_variable changed;
  enum class Outcome { Waiting, Ran, Dropped } outcome = Outcome::Waiting;  // under lock
  std::exception_ptr error;                                                 // under lock

  void Finish(Outcome how, std::exception_ptr thrown) {
    {
      std::lock_guard guard(lock);
      if (outcome != Outcome::Waiting) return;
      outcome = how;
      error = std::move(thrown);
    }
    changed.notify_one();
  }
};

// Held by the queued action (and its copies): when the last of them goes without having run,
// the worker is told the action was dropped instead of waiting for ever.
struct Completion {
  std::shared_ptr<Handoff> handoff = std::make_shared<Handoff>();
  ~Completion() { handoff->Finish(Handoff::Outcome::Dropped, nullptr); }
};

}  // namespace

void MainQueueDispatcher::Invoke(Action action) {
  if (IsMainThread()) {
    action();
    return;
  }
  auto completion = std::make_shared<Completion>();
  const std::shared_ptr<Handoff> handoff = completion->handoff;
  // The outcome is set whatever the action does, so the worker never waits for an action that
  // threw.
  InvokeAsync([completion = std::move(completion), action = std::move(action)] {
    std::exception_ptr error;
    try {
      action();
    } catch (...) {
      error = std::current_exception();
    }
    completion->handoff->Finish(Handoff::Outcome::Ran, std::move(error));
  });
  std::exception_ptr error;
  {
    std::unique_lock guard(handoff->lock);
    handoff->changed.wait(guard, [&] { return handoff->outcome != Handoff::Outcome::Waiting; });
    if (handoff->outcome == Handoff::Outcome::Dropped) {
      throw host::InvalidOperationError("The dispatcher was replaced before the action ran.");
    }
    error = std::move(handoff->error);
  }
  if (error) std::rethrow_exception(error);
}

void MainQueueDispatcher::RunQueue() {
  if (!PLUMVALE_CHECK(IsMainThread(), "the dispatcher's queue is run on the main thread")) return;
  // An action that runs the queue itself gets a batch of its own: running_ is being walked.
  std::vector<Action> nested;
  std::vector<Action>& batch = runningQueue_ ? nested : running_;
  {
    std::lock_guard lock(_Lock);
    if (_Actions.empty()) return;
    batch.swap(_Actions);
  }
  const bool outer = !runningQueue_;
  runningQueue_ = true;
  for (Action& action : batch) host::GuardedCall("a main-thread action", nullptr, action);
  batch.clear();
  if (outer) runningQueue_ = false;
}

void MainQueueDispatcher::Abandon() {
  std::vector<Action> dropped;
  {
    std::lock_guard lock(_Lock);
    dropped.swap(_Actions);
  }
  // Destroyed outside the lock: a dropped action's captures may take time to go.
}

size_t MainQueueDispatcher::QueuedCount() const {
  std::lock_guard lock(_Lock);
  return _Actions.size();
}

}  // namespace Brindle
