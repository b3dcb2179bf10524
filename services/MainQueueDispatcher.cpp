#include "services/MainQueueDispatcher.h"

#include <future>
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

void MainQueueDispatcher::Invoke(Action action) {
  if (IsMainThread()) {
    action();
    return;
  }
  // The promise is set whatever the action does, so the worker never waits for an action that
  // threw; an action dropped unrun breaks the promise instead.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> ran = done->get_future();
  InvokeAsync([done = std::move(done), action = std::move(action)] {
    try {
      action();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  });
  try {
    ran.get();
  } catch (const std::future_error&) {
    throw host::InvalidOperationError("The dispatcher was replaced before the action ran.");
  }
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
