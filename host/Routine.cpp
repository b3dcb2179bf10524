#include "host/Routine.h"

#include "host/Time.h"

namespace host {

// Each awaitable records what the routine waits for; the scheduler reads it every frame.
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = {detail::WaitKind::Seconds, Time::TimeExact() + w.seconds, Time::FrameCount(), {}};
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = {detail::WaitKind::Realtime, Time::UnscaledTimeExact() + w.seconds, Time::FrameCount(), {}};
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
  wait = {detail::WaitKind::NextFrame, 0.0, Time::FrameCount(), {}};
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(EndOfFrame) {
  wait = {detail::WaitKind::EndOfFrame, 0.0, Time::FrameCount(), {}};
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
  wait = {detail::WaitKind::Until, 0.0, Time::FrameCount(), std::move(w.condition)};
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& nested) {
  child = nested.Release();
  wait = {detail::WaitKind::Child, 0.0, Time::FrameCount(), {}};
  return {};
}

}  // namespace host
