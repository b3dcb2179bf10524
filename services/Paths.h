#pragma once

#include <filesystem>

namespace Brindle {

// The service layer's fixed file and folder names under the player's data directory. Only the
// error-log cache and the report queues have users; the other names are reserved.
class Paths {
 public:
  using Path = std::filesystem::path;
  static constexpr const char* ErrorDirectoryCacheName = "Errors";
  static constexpr const char* CrashDirectoryCacheName = "Crashes";

  static Path RootDirectory();
  static Path ConfigCachePath();            // "baboy"
  static Path AppUpdateConfigCachePath();   // "BrAppUpdate"
  static Path CrossPromoConfigCachePath();  // "CrossPromo"
  static Path ErrorLogsCacheDirectory();    // "ErrorLogsCache"
  static Path UserSavePath();               // "bayani"
  static Path UserBackupSavePath();         // "bayani.bak"
  static Path AuthPath();                   // "oth"

  // The platform's join: one separator between the parts, none added after a trailing one;
  // an absolute `file` stands alone.
  static Path Combine(const Path& directory, const Path& file);
  static Path CombineToRoot(const Path& file);
};

}  // namespace Brindle
