/*
 * Gives each Error the call stack of its construction as text: the constructor captures raw
 * frames, and the capture turns each into a line through Demangle.
 */
#include "host/Errors.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace host {

// The 1 drops one frame beyond the capture's own, that of this constructor.
Error::Error(const std::string& message)
    : std::runtime_error(message), stackTrace_(CaptureStackTrace(1)) {}

namespace {

// backtrace_symbols gives "binary(mangled+0x1f) [0xaddr]"; show the demangled name when there is
// one, so a trace reads like source.
std::string Demangle(const char* symbol) {
  std::string text = symbol;
  const auto open = text.find('(');
  const auto plus = text.find('+', open == std::string::npos ? 0 : open);
  // An address without a symbol reads "binary(+0x1f)": the plus directly follows the parenthesis,
  // so the raw text is returned.
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
  const std::string mangled = text.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  if (status != 0 || !name) return text;
  return std::string(name.get()) + "  [" + text.substr(0, open) + "]";
}

}  // namespace

std::string CaptureStackTrace(int skip) {
  constexpr int MAX_FRAMES = 48;
  void* frames[MAX_FRAMES];
  const int count = backtrace(frames, MAX_FRAMES);
  // One block holds the pointers and their strings, so a single free releases both.
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
  std::string trace;
  if (!symbols) return trace;
  for (int i = 1 + skip; i < count; ++i) {
    trace += "  at ";
    trace += Demangle(symbols.get()[i]);
    trace += '\n';
  }
  return trace;
}

}  // namespace host
