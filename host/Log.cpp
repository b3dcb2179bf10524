/*
 * Sends each log message to the subscribers of one event stream and, from the echo level up, to
 * standard error. A message written on the main thread is delivered before Write returns. One from
 * another thread is queued under a mutex until DeliverPending runs, so it can arrive after
 * main-thread messages that were written later.
 */
#include "host/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "host/MainThread.h"

namespace host {
namespace {

struct LogState {
  Event<const LogMessage&> stream;
  std::mutex pendingMutex;
  std::vector<LogMessage> pending;
  int echoLevel = -1;  // resolved on first use
};

LogState& State() {
  static LogState* state = new LogState();  // lives until exit: logging works during teardown
  return *state;
}

// Matching is case-sensitive, and unset or unknown text gives warning. "none" gives 4, one above
// Exception (3), so no level reaches it.
int EchoFromEnvironment() {
  const char* value = std::getenv("PLUMVALE_LOG");
  if (value == nullptr) return static_cast<int>(LogLevel::Warning);
  if (std::strcmp(value, "info") == 0) return 0;
  if (std::strcmp(value, "warning") == 0) return 1;
  if (std::strcmp(value, "error") == 0) return 2;
  if (std::strcmp(value, "exception") == 0) return 3;
  if (std::strcmp(value, "none") == 0) return 4;
  return static_cast<int>(LogLevel::Warning);
}

void Deliver(const LogMessage& message) {
  if (static_cast<int>(message.level) >= Log::EchoLevel()) {
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(message.level), message.text.c_str());
    // The trace is printed as it stands, with no newline added.
    if (!message.stackTrace.empty()) std::fprintf(stderr, "%s", message.stackTrace.c_str());
  }
  State().stream.Invoke(message);
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Information: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Information, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(std::string_view text, std::string_view stackTrace) {
  Write(LogLevel::Exception, text, stackTrace);
}

void Log::Write(LogLevel level, std::string_view text, std::string_view stackTrace) {
  LogMessage message{std::string(text), std::string(stackTrace), level};
  // If no main thread is set yet, this call makes the calling thread the main one.
  if (IsMainThread()) {
    Deliver(message);
    return;
  }
  std::lock_guard lock(State().pendingMutex);
  State().pending.push_back(std::move(message));
}

Event<const LogMessage&>& Log::MessageReceived() { return State().stream; }

void Log::DeliverPending() {
  std::vector<LogMessage> batch;
  {
    std::lock_guard lock(State().pendingMutex);
    if (State().pending.empty()) return;
    // Swapping empties the queue under the lock, and delivery follows once it is released, so
    // workers can keep writing while subscribers run; what they add waits for the next call.
    batch.swap(State().pending);
  }
  for (const auto& message : batch) Deliver(message);
}

// A negative level makes the next EchoLevel call read the environment again.
void Log::SetEchoLevel(int level) { State().echoLevel = level; }

int Log::EchoLevel() {
  auto& state = State();
  if (state.echoLevel < 0) state.echoLevel = EchoFromEnvironment();
  return state.echoLevel;
}

}  // namespace host
