#pragma once

#include <mutex>
#include <thread>
#include <vector>

#include "services/IDispatcher.h"

namespace Brindle {

// The main-thread dispatcher: actions posted from other threads wait in a queue that the main
// thread runs once a frame (RunQueue); on the main thread itself an action runs at once. The
// queue's lock is held only to add an action or to take the whole queue out, never while an
// action runs, so a worker posting meanwhile is not held up by a long action.
class MainQueueDispatcher : public IDispatcher {
 public:
  // The calling thread becomes the main thread.
  MainQueueDispatcher();
  MainQueueDispatcher(const MainQueueDispatcher&) = delete;
  MainQueueDispatcher& operator=(const MainQueueDispatcher&) = delete;

  void InvokeAsync(Action action) override;
  // From a worker: blocks until the main thread has run the action, then returns or throws
  // what the action threw. The caller must hold nothing the main thread needs meanwhile.
  void Invoke(Action action) override;
  bool IsMainThread() const override;

  // Runs the actions queued so far, in the order they were posted (so each thread's own posts
  // keep their order), each inside the frame's exception boundary: one that throws is logged
  // and the rest still run. Actions posted while the queue runs wait for the next call. Main
  // thread only; a steady-state call allocates nothing.
  void RunQueue();

  // Drops every queued action unrun; a worker waiting in Invoke gets an error instead of
  // waiting for ever. For a dispatcher that has been replaced.
  void Abandon();

  size_t QueuedCount() const;

 private:
  const std::thread::id _MainThread;
  mutable std::mutex _Lock;
  std::vector<Action> _Actions;  // under _Lock
  std::vector<Action> running_;  // main thread: the batch RunQueue took out
  bool runningQueue_ = false;    // main thread: a RunQueue is on the stack
};

}  // namespace Brindle
