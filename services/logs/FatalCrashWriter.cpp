#include "services/logs/FatalCrashWriter.h"

#include <errno.h>  // program_invocation_short_name
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <exception>
#include <string_view>

#include "host/Files.h"
#include "host/Json.h"
#include "services/logs/CrashInfo.h"
#include "services/logs/Ticks.h"

namespace Brindle::CrashLogger {
namespace {

constexpr std::array<int, 5> FATAL_SIGNALS = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
constexpr int MAX_FRAMES = 64;
constexpr size_t MAX_MODULES = 128;
constexpr size_t MAX_REASON = 1024;  // bytes of an uncaught exception's message, escaped
constexpr size_t MAX_PATH_TEXT = 4096;
constexpr size_t ALTERNATE_STACK = 64 * 1024;  // room to report a stack overflow

// A loaded module at install time, so a frame prints as "libfoo.so+0x1a2b": the offset is
// what a symboliser needs, and a raw address means nothing once the process is gone.
struct Module {
  uintptr_t begin = 0, end = 0;
  char name[128] = {};
};

// Everything the handler reads, built before any crash. The strings are never touched again
// until Uninstall, which a handler cannot race (it runs on the dying thread).
struct Prepared {
  std::string directory;    // the crash cache, with a trailing '/'
  std::string afterReason;  // ","StackTrace":""
  std::string beforeDate;   // ","BuildVersion":"...","Date":
  std::string afterDate;    // ,"DeviceID":... ,"TimeSinceSessionStart":
  std::array<Module, MAX_MODULES> modules{};
  size_t moduleCount = 0;
  struct sigaction previous[FATAL_SIGNALS.size()] = {};
  std::terminate_handler previousTerminate = nullptr;
};

Prepared g_prepared;
std::atomic<bool> g_installed{false};
std::atomic<bool> g_enabled{true};
std::atomic<bool> g_written{false};  // one report per process
char g_reason[MAX_REASON];           // the uncaught exception's message, JSON-escaped
alignas(16) char g_alternateStack[ALTERNATE_STACK];

// Writes all of `text`; a short write is retried, a failure gives up (the process is dying).
void WriteAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t done = ::write(fd, text, length);
    if (done <= 0) return;
    text += done;
    length -= static_cast<size_t>(done);
  }
}
void WriteAll(int fd, std::string_view text) {
  WriteAll(fd, text.data(), text.size());
}

// `value` in decimal into `buffer` (at least 21 bytes); returns the length.
size_t FormatDecimal(int64_t value, char* buffer) {
  char reversed[21];
  size_t count = 0;
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  size_t length = 0;
  if (value < 0) buffer[length++] = '-';
  while (count > 0) buffer[length++] = reversed[--count];
  return length;
}

size_t FormatHex(uintptr_t value, char* buffer) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  char reversed[2 * sizeof(uintptr_t)];
  size_t count = 0;
  do {
    reversed[count++] = DIGITS[value & 0xF];
    value >>= 4;
  } while (value != 0);
  size_t length = 0;
  buffer[length++] = '0';
  buffer[length++] = 'x';
  while (count > 0) buffer[length++] = reversed[--count];
  return length;
}

// Appends `text` to `out` with JSON's escapes, within `capacity` bytes (a character is cut
// off whole). Returns the new length.
size_t AppendJsonEscaped(const char* text, char* out, size_t length, size_t capacity) {
  for (; *text != '\0'; ++text) {
    const auto c = static_cast<unsigned char>(*text);
    char escape[7] = {};
    size_t escapeLength = 0;
    if (c == '"' || c == '\\') {
      escape[0] = '\\';
      escape[1] = static_cast<char>(c);
      escapeLength = 2;
    } else if (c < 0x20) {
      static constexpr char DIGITS[] = "0123456789abcdef";
      const char sequence[7] = {'\\', 'u', '0', '0', DIGITS[c >> 4], DIGITS[c & 0xF], 0};
      std::memcpy(escape, sequence, 6);
      escapeLength = 6;
    } else {
      escape[0] = static_cast<char>(c);
      escapeLength = 1;
    }
    if (length + escapeLength > capacity) break;
    std::memcpy(out + length, escape, escapeLength);
    length += escapeLength;
  }
  return length;
}

const char* SignalReason(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "Fatal signal SIGSEGV (segmentation fault)";
    case SIGABRT:
      return "Fatal signal SIGABRT (abort)";
    case SIGFPE:
      return "Fatal signal SIGFPE (arithmetic error)";
    case SIGBUS:
      return "Fatal signal SIGBUS (bus error)";
    case SIGILL:
      return "Fatal signal SIGILL (illegal instruction)";
    default:
      return "Fatal signal";
  }
}

// The stack as JSON string content: one frame a line ("\n" escaped), each "module+0xOFFSET"
// or a bare address.
void WriteStack(int fd) {
  void* frames[MAX_FRAMES];
  const int count = backtrace(frames, MAX_FRAMES);
  for (int i = 0; i < count; ++i) {
    const auto address = reinterpret_cast<uintptr_t>(frames[i]);
    char number[2 + 2 * sizeof(uintptr_t)];
    const Module* module = nullptr;
    for (size_t m = 0; m < g_prepared.moduleCount; ++m) {
      if (address >= g_prepared.modules[m].begin && address < g_prepared.modules[m].end) {
        module = &g_prepared.modules[m];
        break;
      }
    }
    if (module != nullptr) {
      WriteAll(fd, module->name, std::strlen(module->name));
      WriteAll(fd, "+", 1);
      WriteAll(fd, number, FormatHex(address - module->begin, number));
    } else {
      WriteAll(fd, number, FormatHex(address, number));
    }
    if (i + 1 < count) WriteAll(fd, "\\n", 2);
  }
}

// The report of this moment with `reason` (JSON string content), as "KEY.log" in the crash
// cache: the key is now in ticks, or the next one not taken.
void WriteReport(const char* reason) {
  if (!g_enabled.load() || g_written.exchange(true)) return;
  timespec wall{}, now{};
  clock_gettime(CLOCK_REALTIME, &wall);
  clock_gettime(CLOCK_MONOTONIC, &now);
  int64_t key = Utility::Ticks::UNIX_EPOCH + static_cast<int64_t>(wall.tv_sec) * 10'000'000 +
                wall.tv_nsec / 100;
  const std::string& directory = g_prepared.directory;
  if (directory.size() + 64 > MAX_PATH_TEXT) return;
  char path[MAX_PATH_TEXT];
  char temporary[MAX_PATH_TEXT];
  std::memcpy(path, directory.data(), directory.size());
  for (;;) {
    size_t length = directory.size() + FormatDecimal(key, path + directory.size());
    std::memcpy(path + length, ".log", 5);
    if (::access(path, F_OK) != 0) break;
    ++key;
  }
  const size_t pathLength = std::strlen(path);
  std::memcpy(temporary, path, pathLength);
  std::memcpy(temporary + pathLength, ".part", 6);
  const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  char number[24];
  WriteAll(fd, "{\"ID\":");
  WriteAll(fd, number, FormatDecimal(key, number));
  WriteAll(fd, ",\"ErrorDescription\":\"");
  WriteAll(fd, reason, std::strlen(reason));
  WriteAll(fd, g_prepared.afterReason);
  WriteStack(fd);
  WriteAll(fd, g_prepared.beforeDate);
  WriteAll(fd, number, FormatDecimal(key, number));
  WriteAll(fd, g_prepared.afterDate);
  // Seconds since the process started, to the millisecond.
  const timespec& start = Utility::Ticks::ProcessStart();
  const int64_t milliseconds =
      (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000;
  WriteAll(fd, number, FormatDecimal(milliseconds / 1000, number));
  char fraction[4] = {static_cast<char>('0' + milliseconds / 100 % 10),
                      static_cast<char>('0' + milliseconds / 10 % 10),
                      static_cast<char>('0' + milliseconds % 10), 0};
  WriteAll(fd, ".");
  WriteAll(fd, fraction, 3);
  WriteAll(fd, "}");
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (synced)
    ::rename(temporary, path);
  else
    ::unlink(temporary);
}

size_t SignalIndex(int signal) {
  for (size_t i = 0; i < FATAL_SIGNALS.size(); ++i) {
    if (FATAL_SIGNALS[i] == signal) return i;
  }
  return 0;
}

void OnFatalSignal(int signal) {
  WriteReport(SignalReason(signal));
  // The handler from before takes over: the default one ends the process by this signal.
  // One that ignored it would return to the faulting instruction for ever, so that one is
  // replaced by the default.
  struct sigaction previous = g_prepared.previous[SignalIndex(signal)];
  if (previous.sa_handler == SIG_IGN) previous.sa_handler = SIG_DFL;
  sigaction(signal, &previous, nullptr);
  raise(signal);  // delivered when this handler returns (the signal is blocked until then)
}

void OnTerminate() {
  size_t length = 0;
  const char* prefix = "Uncaught exception: ";
  length = AppendJsonEscaped(prefix, g_reason, length, sizeof g_reason - 1);
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      length = AppendJsonEscaped(e.what(), g_reason, length, sizeof g_reason - 1);
    } catch (...) {
      length = AppendJsonEscaped("of a type not derived from std::exception", g_reason, length,
                                 sizeof g_reason - 1);
    }
  } else {
    length = AppendJsonEscaped("std::terminate called without one", g_reason, length,
                               sizeof g_reason - 1);
  }
  g_reason[length] = '\0';
  WriteReport(g_reason);
  if (g_prepared.previousTerminate != nullptr) g_prepared.previousTerminate();
  std::abort();
}

std::string JsonText(const std::string& text) {
  return host::Json(text).dump(-1, ' ', false, host::Json::error_handler_t::replace);
}

int CollectModule(dl_phdr_info* info, size_t, void*) {
  if (g_prepared.moduleCount == MAX_MODULES) return 1;
  uintptr_t end = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type == PT_LOAD) end = std::max<uintptr_t>(end, header.p_vaddr + header.p_memsz);
  }
  if (end == 0) return 0;
  Module& module = g_prepared.modules[g_prepared.moduleCount++];
  module.begin = info->dlpi_addr;
  module.end = info->dlpi_addr + end;
  // The program itself has an empty name here; names are kept to their last part, JSON-safe.
  std::string name = info->dlpi_name != nullptr && info->dlpi_name[0] != '\0'
                         ? std::filesystem::path(info->dlpi_name).filename().string()
                         : std::string(program_invocation_short_name);
  name = JsonText(name);
  name = name.substr(1, name.size() - 2);
  std::strncpy(module.name, name.c_str(), sizeof module.name - 1);
  return 0;
}

}  // namespace

void FatalCrashWriter::Install(const std::filesystem::path& directory, const CrashInfo& device) {
  Uninstall();
  host::Files::CreateDirectories(directory);
  Prepared& prepared = g_prepared;
  prepared.directory = std::filesystem::absolute(directory).string();
  if (prepared.directory.empty() || prepared.directory.back() != '/') prepared.directory += '/';
  prepared.afterReason = "\",\"StackTrace\":\"";
  prepared.beforeDate = "\",\"BuildVersion\":" + JsonText(device.BuildVersion) + ",\"Date\":";
  prepared.afterDate = ",\"DeviceID\":" + JsonText(device.DeviceID) +
                       ",\"DeviceModel\":" + JsonText(device.DeviceModel) +
                       ",\"SystemName\":" + JsonText(device.SystemName) +
                       ",\"SystemVersion\":" + JsonText(device.SystemVersion) +
                       ",\"VersionCode\":" + std::to_string(device.VersionCode) +
                       ",\"TimeSinceSessionStart\":";
  prepared.moduleCount = 0;
  dl_iterate_phdr(CollectModule, nullptr);
  // The first backtrace may load the unwinder, which allocates: done here, not in a handler.
  void* warmUp[4];
  (void)backtrace(warmUp, 4);

  // A stack of its own for the handler, so a stack overflow is reported too; one set already
  // (a sanitizer's) is kept.
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t alternate{};
    alternate.ss_sp = g_alternateStack;
    alternate.ss_size = sizeof g_alternateStack;
    sigaltstack(&alternate, nullptr);
  }
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < FATAL_SIGNALS.size(); ++i) {
    sigaction(FATAL_SIGNALS[i], &action, &prepared.previous[i]);
  }
  prepared.previousTerminate = std::set_terminate(OnTerminate);
  g_written.store(false);
  g_enabled.store(true);
  g_installed.store(true);
}

void FatalCrashWriter::Uninstall() {
  if (!g_installed.exchange(false)) return;
  for (size_t i = 0; i < FATAL_SIGNALS.size(); ++i) {
    sigaction(FATAL_SIGNALS[i], &g_prepared.previous[i], nullptr);
  }
  std::set_terminate(g_prepared.previousTerminate);
}

bool FatalCrashWriter::IsInstalled() {
  return g_installed.load();
}

void FatalCrashWriter::SetEnabled(bool enabled) {
  g_enabled.store(enabled);
}

}  // namespace Brindle::CrashLogger
