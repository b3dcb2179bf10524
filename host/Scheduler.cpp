#include "host/Scheduler.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/Guard.h"
#include "host/Time.h"

namespace host {

Scheduler::~Scheduler() { Clear(); }

RoutineId Scheduler::Start(const Object* owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  // The first stretch runs now, before the caller goes on. The routine is listed first, so that
  // switching its owner off or StopAllRoutines from inside that stretch stops it too (the
  // deque keeps `entry` in place while the stretch starts more routines).
  Entry& entry = entries_.emplace_back(
      Entry{++nextId_, owner ? owner->Handle() : ObjectHandle{}, owner != nullptr, {handle}});
  const RoutineId id{entry.id};
  ++walking_;
  if (!Step(entry)) entry.dead = true;
  --walking_;
  Compact();
  return id;
}

void Scheduler::Stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e.id == id.value && !e.dead) {
      Destroy(e);
      break;
    }
  }
  Compact();
}

void Scheduler::StopAll(const Object* owner) {
  if (owner == nullptr) return;
  const ObjectHandle h = owner->Handle();
  bool any = false;
  for (auto& e : entries_) {
    if (!e.dead && e.owned && e.owner == h) {
      Destroy(e);
      any = true;
    }
  }
  if (any) Compact();
}

bool Scheduler::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.id == id.value && !e.dead; });
}

void Scheduler::Invoke(const Object* owner, double dueTime, std::function<void()> fn) {
  calls_.push_back(
      Call{++nextId_, owner ? owner->Handle() : ObjectHandle{}, owner != nullptr, dueTime, std::move(fn)});
}

void Scheduler::CancelInvokes(const Object* owner) {
  if (owner == nullptr) return;
  const ObjectHandle h = owner->Handle();
  for (auto& c : calls_) {
    if (c.owned && c.owner == h) c.dead = true;
  }
  for (auto& c : dueScratch_) {  // due this frame and not yet run
    if (c.owned && c.owner == h) c.dead = true;
  }
  if (walking_ == 0) std::erase_if(calls_, [](const Call& c) { return c.dead; });
}

bool Scheduler::OwnerAlive(const Entry& e) const {
  return !e.owned || Object::Resolve(e.owner) != nullptr;
}

bool Scheduler::Ready(const detail::Wait& w, bool endOfFrame) const {
  using detail::WaitKind;
  const int64_t frame = Time::FrameCount();
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  if (w.kind == WaitKind::EndOfFrame || w.kind == WaitKind::Child) return false;
  if (frame <= w.afterFrame) return false;  // every wait lasts at least until the next frame
  switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    // A tiny tolerance: frame times add up in floating point, and a wait of 0.3 s at 60 frames
    // per second must end on frame 18, not 19.
    case WaitKind::Seconds: return Time::TimeExact() >= w.until - 1e-9;
    case WaitKind::Realtime: return Time::UnscaledTimeExact() >= w.until - 1e-9;
    case WaitKind::Until: return !w.condition || w.condition();
    default: return false;
  }
}

bool Scheduler::Step(Entry& e) {
  // Resume the innermost routine; when it ends, the one that awaited it goes on at once.
  for (;;) {
    Routine::Handle h = e.stack.back();
    try {
      h.resume();
    } catch (...) {
      LogCaughtFrom("routine", e.owned ? Object::Resolve(e.owner) : nullptr,
                    std::current_exception());
      return false;
    }
    auto& promise = h.promise();
    if (promise.error) {
      LogCaughtFrom("routine", e.owned ? Object::Resolve(e.owner) : nullptr, promise.error);
      return false;
    }
    if (e.dead) return false;  // stopped itself while running
    if (!h.done()) {
      if (promise.wait.kind == detail::WaitKind::Child && promise.child) {
        e.stack.push_back(std::exchange(promise.child, {}));
        continue;  // a nested routine starts right away
      }
      return true;
    }
    h.destroy();
    e.stack.pop_back();
    if (e.stack.empty()) return false;
    e.stack.back().promise().wait = {};  // the parent resumes now
  }
}

void Scheduler::Destroy(Entry& e) {
  e.dead = true;
  if (walking_ > 0) return;  // the walk destroys the frames when it is done
  for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) it->destroy();
  e.stack.clear();
}

void Scheduler::Compact() {
  if (walking_ > 0) return;
  for (auto& e : entries_) {
    if (e.dead && !e.stack.empty()) {
      for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) it->destroy();
      e.stack.clear();
    }
  }
  std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void Scheduler::ResumeFrame() {
  ++walking_;
  // Delayed calls, in order of their due times; calls made now wait for a later frame.
  const double now = Time::TimeExact();
  dueScratch_.clear();
  for (auto& c : calls_) {
    if (!c.dead && c.due <= now + 1e-9) {
      dueScratch_.push_back(std::move(c));
      c.dead = true;
    }
  }
  std::stable_sort(dueScratch_.begin(), dueScratch_.end(),
                   [](const Call& a, const Call& b) { return a.due < b.due; });
  for (auto& c : dueScratch_) {
    if (c.dead || (c.owned && Object::Resolve(c.owner) == nullptr)) continue;
    GuardedCall("delayed call", c.owned ? Object::Resolve(c.owner) : nullptr, c.fn);
  }
  dueScratch_.clear();

  // Routines started during this walk wait for the next frame.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.dead) continue;
    if (!OwnerAlive(e)) {
      e.dead = true;
      continue;
    }
    bool ready = false;
    try {
      ready = Ready(e.stack.back().promise().wait, false);
    } catch (...) {  // a WaitUntil condition threw: the routine ends as if it had thrown itself
      LogCaughtFrom("routine", e.owned ? Object::Resolve(e.owner) : nullptr,
                    std::current_exception());
      e.dead = true;
      continue;
    }
    if (!ready) continue;
    if (!Step(e)) e.dead = true;
  }
  --walking_;
  std::erase_if(calls_, [](const Call& c) { return c.dead; });
  Compact();
}

void Scheduler::ResumeEndOfFrame() {
  ++walking_;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.dead) continue;
    if (!OwnerAlive(e)) {
      e.dead = true;
      continue;
    }
    if (!Ready(e.stack.back().promise().wait, true)) continue;
    if (!Step(e)) e.dead = true;
  }
  --walking_;
  Compact();
}

size_t Scheduler::RoutineCount() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void Scheduler::Clear() {
  for (auto& e : entries_) {
    for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) it->destroy();
    e.stack.clear();
  }
  entries_.clear();
  calls_.clear();
}

}  // namespace host
