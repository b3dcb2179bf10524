#pragma once

#include <string>
#include <string_view>

#include "host/Event.h"

namespace host {

enum class LogLevel { Information = 0, Warning = 1, Error = 2, Exception = 3 };

const char* LogLevelName(LogLevel level);

struct LogMessage {
  std::string text;
  std::string stackTrace;
  LogLevel level = LogLevel::Information;
};

// The platform log. Every message goes to the message stream, whose subscribers are called on
// the main thread: a message written on a worker thread waits until the next frame delivers it.
// Messages at or above the echo level are also printed to standard error.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Exception(std::string_view text, std::string_view stackTrace);
  static void Write(LogLevel level, std::string_view text, std::string_view stackTrace = {});

  // Subscribers receive (text, stack trace, level) for every message.
  static Event<const LogMessage&>& MessageReceived();

  // Delivers the messages that worker threads wrote; the frame loop calls this.
  static void DeliverPending();

  // Lowest level echoed to standard error; from PLUMVALE_LOG (info, warning, error, exception,
  // none) when set, else warning.
  static void SetEchoLevel(int level);
  static int EchoLevel();
};

// Whether this is a debug build (assertions and development tools on).
struct BuildInfo {
  static constexpr bool IsDebug() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
  }
};

}  // namespace host
