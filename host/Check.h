#pragma once

#include <functional>
#include <utility>

namespace host {

// One failed programmer-error check: what was asserted, why it matters, and where.
struct CheckFailure {
  const char* condition = "";  // the condition as written
  const char* message = "";
  const char* file = "";
  int line = 0;
};

using CheckHandler = std::function<void(const CheckFailure&)>;

// The handler every failed check goes to: logs the failure at error level and, in development
// builds, prints it and aborts as an assertion does. Release builds go on, and the caller takes
// its safe way out.
void DefaultCheckHandler(const CheckFailure& failure);

// Installs `handler` for the checks that fail from now on, on any thread (an empty one brings
// the default back); returns the one it replaces. Process-wide rather than per engine, because
// a check must also work when no engine exists.
CheckHandler SetCheckHandler(CheckHandler handler);

// What PLUMVALE_CHECK calls when its condition is false: hands the failure to the handler and
// returns false.
bool CheckFailed(const CheckFailure& failure);

// Installs a handler for its own lifetime, then puts the previous one back (tests count
// failures this way instead of aborting).
class ScopedCheckHandler {
 public:
  explicit ScopedCheckHandler(CheckHandler handler)
      : previous_(SetCheckHandler(std::move(handler))) {}
  ~ScopedCheckHandler() { SetCheckHandler(std::move(previous_)); }
  ScopedCheckHandler(const ScopedCheckHandler&) = delete;
  ScopedCheckHandler& operator=(const ScopedCheckHandler&) = delete;

 private:
  CheckHandler previous_;
};

}  // namespace host

// Checks a programmer's assumption and evaluates to it, so the caller writes its release-build
// way out beside the check:
//   if (!PLUMVALE_CHECK(index < size, "a slot index inside the bar")) return;
// A passing check costs one branch; the message is a string literal.
#define PLUMVALE_CHECK(condition, message) \
  (static_cast<bool>(condition) ||         \
   ::host::CheckFailed(::host::CheckFailure{#condition, message, __FILE__, __LINE__}))
