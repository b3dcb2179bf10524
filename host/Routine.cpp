#include "host/Routine.h"

#include "host/Engine.h"
#include "host/Time.h"

namespace host {
namespace {
// The frame a wait begins in. Between frames (a scene built before the loop runs, a test) that is
// the frame just finished, so the wait can end in the next frame that runs.
int64_t WaitStartFrame() {
  const TimeState& clock = Engine::Instance().Clock();
  return clock.inFrame ? clock.frameCount : clock.frameCount - 1;
}
}  // namespace

// Each awaitable records what the routine waits for; the scheduler reads it every frame.
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = {detail::WaitKind::Seconds, Time::TimeExact() + w.seconds, WaitStartFrame(), {}};
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = {detail::WaitKind::Realtime, Time::UnscaledTimeExact() + w.seconds, WaitStartFrame(), {}};
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
  wait = {detail::WaitKind::NextFrame, 0.0, WaitStartFrame(), {}};
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(EndOfFrame) {
  wait = {detail::WaitKind::EndOfFrame, 0.0, WaitStartFrame(), {}};
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
  wait = {detail::WaitKind::Until, 0.0, WaitStartFrame(), std::move(w.condition)};
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& nested) {
  child = nested.Release();
  wait = {detail::WaitKind::Child, 0.0, WaitStartFrame(), {}};
  return {};
}

}  // namespace host
