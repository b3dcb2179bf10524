/*
 * Keeps bools, dates and timestamps in a preference store through its int and string entries: a
 * bool becomes 1 or 0, a date or a 64-bit timestamp becomes text. The date and timestamp getters
 * parse that text back and return the caller's default when the key is absent or the text is not
 * valid as a whole. The setters do not flush; that is left to Save.
 */
#include "services/PrefsUtil.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>

#include "host/PrefStore.h"
#include "host/WallClock.h"

namespace Brindle {

void PrefsUtil::SetBool(const std::string& key, bool value) {
  host::Prefs::SetInt(key, value ? 1 : 0);
}

bool PrefsUtil::GetBool(const std::string& key, bool defaultValue) {
  // Only a stored 1 reads as true; another int, such as 2, reads as false and not as the default.
  return host::Prefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PrefsUtil::SetString(const std::string& key, const std::string& value) {
  host::Prefs::SetString(key, value);
}

std::string PrefsUtil::GetString(const std::string& key, const std::string& defaultValue) {
  return host::Prefs::GetString(key, defaultValue);
}

void PrefsUtil::SetDate(const std::string& key, Date date) {
  host::Prefs::SetString(key, DateText(date));
}

PrefsUtil::Date PrefsUtil::GetDate(const std::string& key, Date defaultValue) {
  if (!host::Prefs::HasKey(key)) return defaultValue;
  return ParseDate(host::Prefs::GetString(key)).value_or(defaultValue);
}

void PrefsUtil::SetTimestamp(const std::string& key, int64_t timestamp) {
  host::Prefs::SetString(key, std::to_string(timestamp));
}

int64_t PrefsUtil::GetTimestamp(const std::string& key, int64_t defaultValue) {
  if (!host::Prefs::HasKey(key)) return defaultValue;
  const std::string text = host::Prefs::GetString(key);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12x" stops at the x and a value beyond 64 bits sets an
  // error, so both give the default.
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value
                                                                                   : defaultValue;
}

void PrefsUtil::Save() {
  host::Prefs::Flush();
}

std::string PrefsUtil::DateText(Date date) {
  const host::DateTime d = host::WallClock::ToUtc(date.time_since_epoch().count());
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", d.year, d.month, d.day, d.hour,
                     d.minute, d.second);
}

std::optional<PrefsUtil::Date> PrefsUtil::ParseDate(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  // %n stores the characters consumed and is not counted in the result, hence 6. Comparing `used`
  // with the size refuses trailing text: "2024-01-02 03:04:05Z" consumes 19 of 20 characters.
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%n", &year, &month, &day, &hour, &minute, &second,
                  &used) != 6 ||
      static_cast<size_t>(used) != text.size()) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // ok() knows month lengths and leap years, so 2023-02-29 fails and 2024-02-29 passes; the clock
  // fields need their own ranges.
  if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59) {
    return std::nullopt;
  }
  // sys_days counts days from the Unix epoch, so the text is taken as UTC, matching DateText:
  // "1970-01-02 00:00:01" gives 86401 seconds.
  return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second);
}

}  // namespace Brindle
