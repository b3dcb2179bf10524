/*
 * Turns a tag, a text and a colour into one rich-text line for the platform log, reducing an
 * exception to text first.
 */
#include "services/Log.h"

#include <fmt/format.h>

#include "host/Errors.h"
#include "services/BuildInfo.h"

namespace Brindle {

std::string Log::Format(std::string_view tag, std::string_view log, std::string_view color) {
  // fmt::runtime leaves the format check to run time, so a FORMAT that does not fit these
  // arguments throws here instead of failing to compile.
  return fmt::format(fmt::runtime(FORMAT), tag, log, color);
}

void Log::Write(host::LogLevel level, std::string_view tag, std::string_view log,
                std::string_view color) {
  if (!BuildInfo::IsDebugBuild()) return;
  host::Log::Write(level, Format(tag, log, color));
}

void Log::Exception(const std::exception& error) {
  const auto* ours = dynamic_cast<const host::Error*>(&error);
  Verbose("Exception", ours != nullptr && !ours->StackTrace().empty() ? ours->StackTrace()
                                                                      : std::string(error.what()));
}

}  // namespace Brindle
