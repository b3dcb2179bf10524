#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/Log.h"

namespace Brindle {

// The service layer's debug log over the platform log: rich-text lines (the tag in bold, the
// text, the whole in a colour), written in development builds only; a release build writes
// nothing and pays only the build check. Any thread (the platform log delivers a worker's line
// with the next frame). A tag is a text or any object with a ToString().
class Log {
 public:
  static constexpr const char* FORMAT = "<color={2}><b>{0}:</b> {1}</color>";
  static constexpr const char* DEFAULT_FORMAT = "{2}<b>{0}:</b> {1}";  // kept for callers' use

  template <class Tag>
  static void Verbose(const Tag& tag, std::string_view log, std::string_view color = {}) {
    Write(host::LogLevel::Information, TextOf(tag), log, color);
  }
  template <class Tag>
  static void Warning(const Tag& tag, std::string_view log, std::string_view color = {}) {
    Write(host::LogLevel::Warning, TextOf(tag), log, color);
  }
  // An information line like Verbose: the service layer's errors are debug output, its
  // reports go through the error log.
  template <class Tag>
  static void Error(const Tag& tag, std::string_view log, std::string_view color = {}) {
    Write(host::LogLevel::Information, TextOf(tag), log, color);
  }
  // Verbose with the tag "Exception", the error's stack trace (its message when it has none)
  // and no colour.
  static void Exception(const std::exception& error);

  // FORMAT filled with tag, text and colour.
  static std::string Format(std::string_view tag, std::string_view log, std::string_view color);

 private:
  static void Write(host::LogLevel level, std::string_view tag, std::string_view log,
                    std::string_view color);

  template <class Tag>
  static std::string TextOf(const Tag& tag) {
    if constexpr (std::is_convertible_v<const Tag&, std::string_view>) {
      return std::string(std::string_view(tag));
    } else {
      return tag.ToString();
    }
  }
};

}  // namespace Brindle
