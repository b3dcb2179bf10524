#pragma once

#include "services/IDispatcher.h"

namespace Brindle {

class MainQueueDispatcher;

// The process-wide main-thread dispatcher. The program calls Init on the main thread before
// its first scene and has the engine run RunQueue once a frame (a frame hook of the engine);
// every other operation throws host::InvalidOperationError "Call GlobalDispatcher.Init()
// first." before Init. The timing operations belong to the main thread and ride on routines of
// the global context.
class GlobalDispatcher {
 public:
  using Action = IDispatcher::Action;

  // A new dispatcher whose main thread is the calling one; a second call replaces the first,
  // whose queued actions are dropped (a worker waiting in Invoke on it gets an error).
  static void Init();
  static bool IsMainThread();
  static void InvokeAsync(Action action);
  static void Invoke(Action action);
  // After the end of the current frame (after rendering). Throws host::InvalidOperationError
  // "Setup GlobalContext first." without a global context.
  static void InvokeAfterEndOfFrame(Action action);
  // After `frames` ends of frame; at once, during the call, for 0 or less. Throws like
  // InvokeAfterEndOfFrame.
  static void InvokeAfterNumberOfFrames(int frames, Action action);
  // After `delay` seconds of scaled game time. Without a global context the action is dropped
  // quietly.
  static void InvokeAfterDelay(float delay, Action action);
  static void RunQueue();

  // The current dispatcher; throws like every operation before Init.
  static MainQueueDispatcher& Dispatcher();
};

}  // namespace Brindle
