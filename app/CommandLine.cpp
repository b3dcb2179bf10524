/*
 * Turns single option texts into checked values. The functions share no state and can be called in
 * any order. Two of them plug into CLI11, where an empty string means the text was accepted and
 * anything else is the message to print; the parsers give an empty optional for a malformed text.
 * Numbers go through ParseNumber, except in ParseClock, which reads its digits itself.
 */
#include "app/CommandLine.h"

#include "core/GameMode.h"

namespace plumvale {
namespace {

constexpr int MAX_PIXELS = 16384;  // per side of a window or a screenshot

}  // namespace

CLI::Validator GameModeByName() {
  return CLI::Validator(
      [](std::string& text) {
        const std::optional<GameMode> mode = GameModeFromName(text);
        if (!mode) return "expected Normal or Tripple, got \"" + text + "\"";
        text = std::to_string(static_cast<int>(*mode));  // CLI11 reads an enum as its number
        return std::string();
      },
      "Normal|Tripple");
}

std::string CheckSeconds(const std::string& text) {
  const std::optional<float> seconds = ParseNumber<float>(text);
  if (!seconds || *seconds < 0.0f) {
    return "expected a finite number of seconds >= 0, got \"" + text + "\"";
  }
  return {};
}

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  const auto width = ParseNumber<int>(text.substr(0, x));
  const auto height = ParseNumber<int>(text.substr(x + 1));
  // ParseNumber takes a leading '+', so "+800x600" and "800x+600" are refused here by hand. The
  // indexing comes last because by then both halves have read as numbers, so neither is empty.
  if (!width || !height || *width < 1 || *height < 1 || *width > MAX_PIXELS ||
      *height > MAX_PIXELS || text[0] == '+' || text[x + 1] == '+') {
    return std::nullopt;
  }
  return std::pair{*width, *height};
}

std::optional<std::pair<int64_t, std::string>> ParseAtFrame(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string frame = text.substr(0, colon);
  const auto number = ParseNumber<int64_t>(frame);
  if (!number || *number < 0 || frame[0] == '+') return std::nullopt;
  // Only the first colon splits: "12:a:b" gives 12 and "a:b", and "12:" gives 12 with an empty
  // rest.
  return std::pair{*number, text.substr(colon + 1)};
}

std::optional<ClockTime> ParseClock(const std::string& text) {
  // Fixed widths: "2026-12-25 09:30".
  if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':')
    return std::nullopt;
  // Digits only, so a sign or a space inside a field fails, and with at most four digits the value
  // cannot overflow.
  const auto field = [&](size_t at, size_t width) -> std::optional<int> {
    int value = 0;
    for (size_t i = at; i < at + width; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto year = field(0, 4), month = field(5, 2), day = field(8, 2);
  const auto hour = field(11, 2), minute = field(14, 2);
  if (!year || !month || !day || !hour || !minute) return std::nullopt;
  if (*year < 1970 || *month < 1 || *month > 12 || *hour > 23 || *minute > 59) return std::nullopt;
  static constexpr int DAYS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
  // The table holds the leap-year February: 2000 keeps its 29 days, while 2100, divisible by 100
  // but not by 400, gets 28.
  const int days = *month == 2 && !leap ? 28 : DAYS[*month - 1];
  if (*day < 1 || *day > days) return std::nullopt;
  return ClockTime{*year, *month, *day, *hour, *minute};
}

std::optional<std::pair<int32_t, int32_t>> ParseLevelRange(const std::string& text) {
  const size_t dash = text.find('-');
  // Without a dash the whole text is taken, so "7" becomes 7 to 7. "-5" has its dash at 0, which
  // leaves an empty first number and fails.
  const std::string firstText = text.substr(0, dash);
  const std::string lastText = dash == std::string::npos ? firstText : text.substr(dash + 1);
  const auto first = ParseNumber<int32_t>(firstText);
  const auto last = ParseNumber<int32_t>(lastText);
  // "1-2-3" leaves "2-3" for the last, which does not read; a sign would read as one.
  if (!first || !last || *first < 1 || *last < *first || firstText[0] == '+' ||
      lastText[0] == '+') {
    return std::nullopt;
  }
  return std::pair{*first, *last};
}

}  // namespace plumvale
