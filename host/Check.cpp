#include "host/Check.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

#include "host/Log.h"

namespace host {
namespace {

struct CheckState {
  std::mutex mutex;
  CheckHandler handler;  // empty: the default
};

CheckState& State() {
  static CheckState* state = new CheckState();  // lives until exit: checks work during teardown
  return *state;
}

}  // namespace

void DefaultCheckHandler(const CheckFailure& failure) {
  const std::string text = fmt::format("check failed: {} ({}) at {}:{}", failure.message,
                                       failure.condition, failure.file, failure.line);
  Log::Error(text);
  if constexpr (BuildInfo::IsDebug()) {
    // The log may be echoing nothing, or hold the message for the next frame (worker threads).
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
  }
}

CheckHandler SetCheckHandler(CheckHandler handler) {
  CheckState& state = State();
  const std::lock_guard lock(state.mutex);
  return std::exchange(state.handler, std::move(handler));
}

bool CheckFailed(const CheckFailure& failure) {
  CheckHandler handler;
  {
    CheckState& state = State();
    const std::lock_guard lock(state.mutex);
    handler = state.handler;  // a copy: the handler may itself replace the handler
  }
  if (handler) {
    handler(failure);
  } else {
    DefaultCheckHandler(failure);
  }
  return false;
}

}  // namespace host
