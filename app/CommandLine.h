#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace plumvale {

// Reading of the values given on the command line, shared by the commands. Each reads the whole
// text strictly: decimal only, nothing left over, no wrap-around, no overflow. CLI11 alone lets
// such slips through ("010" is octal, "-1" wraps for an unsigned, "4294967297x2" overflows a
// scanf), so every number option goes through these.

// The whole of `text` as a T, in decimal, or nothing; a leading '+' is taken as the sign. A
// float must be finite ("nan", "inf" and "1e39", which no float holds, give nothing).
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-' && begin[1] != '+') {
    ++begin;
  }
  T value{};
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (begin == end || error != std::errc() || stop != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// A CLI11 transform for an integer option: the value must be a whole decimal number from `min`
// to `max`, and reaches the option as plain decimal. CLI11 prints the option's name, then
// "expected a whole number from MIN to MAX, got "TEXT"".
template <class T>
CLI::Validator WholeNumber(T min, T max = std::numeric_limits<T>::max()) {
  static_assert(std::is_integral_v<T>);
  const std::string range =
      std::to_string(min) +
      (max == std::numeric_limits<T>::max() ? std::string(" up") : " to " + std::to_string(max));
  return CLI::Validator(
      [min, max, range](std::string& text) {
        const std::optional<T> value = ParseNumber<T>(text);
        if (!value || *value < min || *value > max) {
          return "expected a whole number from " + range + ", got \"" + text + "\"";
        }
        text = std::to_string(*value);
        return std::string();
      },
      "INT " + range);
}

// A CLI11 transform for a GameMode option: the mode's name, Normal or Tripple (not its
// number). CLI11 prints the option's name, then "expected Normal or Tripple, got "TEXT"".
CLI::Validator GameModeByName();

// A CLI11 check for a float option of seconds: a finite number from 0 up. CLI11 prints the
// option's name, then "expected a finite number of seconds >= 0, got "TEXT"".
std::string CheckSeconds(const std::string& text);

// Width and height of "WIDTHxHEIGHT" (or "WIDTHXHEIGHT"), each 1 to 16384 pixels; empty when the
// text is not such a size.
std::optional<std::pair<int, int>> ParseSize(const std::string& text);
// "FRAME:REST" split at its first colon; empty when FRAME is not a frame number (0 up).
std::optional<std::pair<int64_t, std::string>> ParseAtFrame(const std::string& text);
// A local calendar time given to the nearest minute.
struct ClockTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0;
};
// "YYYY-MM-DD HH:MM" (a real date, years 1970 to 9999); empty otherwise.
std::optional<ClockTime> ParseClock(const std::string& text);
// First and last level of "A-B" or "A", 1-based, with 1 <= A <= B; empty otherwise.
std::optional<std::pair<int32_t, int32_t>> ParseLevelRange(const std::string& text);

}  // namespace plumvale
