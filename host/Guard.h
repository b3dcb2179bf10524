#pragma once

#include <exception>
#include <typeinfo>

namespace host {

class Object;

// Logs an exception thrown by a callback of `who` (its type and object name go in the text).
void LogCaughtFrom(const char* where, const Object* who, std::exception_ptr error);

// The frame loop's exception boundary for one callback: what it throws is logged at exception
// level and the caller goes on. A template, so the steady-state call allocates nothing.
template <class F>
inline void GuardedCall(const char* where, const Object* who, F&& fn) {
  try {
    fn();
  } catch (...) {
    LogCaughtFrom(where, who, std::current_exception());
  }
}

}  // namespace host
