#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "host/Object.h"
#include "host/Routine.h"

namespace host {

// Runs routines and delayed calls for the frame loop. Each routine belongs to an owner object
// (or to none, for engine-owned work) and is dropped when the owner is gone.
class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  RoutineId Start(const Object* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Object* owner);
  bool IsRunning(RoutineId id) const;

  void Invoke(const Object* owner, double dueTime, std::function<void()> fn);
  void CancelInvokes(const Object* owner);

  // Frame phases.
  void ResumeFrame();     // after Update: seconds, realtime, next-frame and until waits; due calls
  void ResumeEndOfFrame();

  size_t RoutineCount() const;
  void Clear();

 private:
  struct Entry {
    uint64_t id;
    ObjectHandle owner;  // generation 0: engine-owned
    bool owned;
    std::vector<Routine::Handle> stack;  // innermost routine last
    bool dead = false;
  };
  struct Call {
    uint64_t id;
    ObjectHandle owner;
    bool owned;
    double due;
    std::function<void()> fn;
    bool dead = false;
  };

  bool OwnerAlive(const Entry& e) const;
  bool Ready(const detail::Wait& w, bool endOfFrame) const;
  // Runs the entry's innermost routine; false when the entry is finished.
  bool Step(Entry& e);
  void Destroy(Entry& e);
  void Compact();

  std::deque<Entry> entries_;  // a deque: starting a routine mid-walk keeps references valid
  std::vector<Call> calls_;
  std::vector<Call> dueScratch_;
  uint64_t nextId_ = 0;
  int walking_ = 0;
};

}  // namespace host
