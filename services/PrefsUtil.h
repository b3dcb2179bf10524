#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Brindle {

// Typed values over the engine's preference store: bools as 1 or 0, dates as
// "YYYY-MM-DD HH:MM:SS" (UTC), timestamps as decimal text so that they keep all 64 bits (the
// store's integers have 32). Every set is written through at once. Main thread.
class PrefsUtil {
 public:
  using Date = std::chrono::sys_seconds;

  static void SetBool(const std::string& key, bool value);
  // True when the stored integer is 1; an absent key reads the default.
  static bool GetBool(const std::string& key, bool defaultValue);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static void SetDate(const std::string& key, Date date);
  // The default for an absent key or a text that is no date.
  static Date GetDate(const std::string& key, Date defaultValue);
  // Seconds since 1970 (UTC).
  static void SetTimestamp(const std::string& key, int64_t timestamp);
  // The default for an absent key or a text that is no whole number in 64 bits.
  static int64_t GetTimestamp(const std::string& key, int64_t defaultValue);
  // Makes every write durable against a power loss too.
  static void Save();

  static std::string DateText(Date date);
  static std::optional<Date> ParseDate(const std::string& text);
};

}  // namespace Brindle
