#pragma once

#include <filesystem>
#include <string>

namespace Brindle::CrashLogger {

struct CrashInfo;

// Writes a crash report when the process dies of a fatal signal (SIGSEGV, SIGABRT, SIGFPE,
// SIGBUS, SIGILL) or of an uncaught exception, into the crash cache, where the next start
// finds and sends it. Everything the report needs but the moment, the reason and the stack
// is built when the writer is installed, so the handler itself only formats numbers into
// fixed buffers and calls open, write, fsync, rename and close: no allocation, no lock. The
// file is written under a temporary name and renamed, so a half-written report is never
// queued. After writing, the previous handler runs (the default one kills the process as
// before, so the exit status still says it crashed). One report per process; one writer is
// installed at a time.
class FatalCrashWriter {
 public:
  // `directory` is the crash cache (made when missing); `device` gives the build, device and
  // system fields of every report.
  static void Install(const std::filesystem::path& directory, const CrashInfo& device);
  // Restores the handlers that were there before Install; nothing when none is installed.
  static void Uninstall();
  static bool IsInstalled();
  // A disabled writer lets the process die without a report.
  static void SetEnabled(bool enabled);
};

}  // namespace Brindle::CrashLogger
