/*
 * Builds paths by joining a fixed or given name to the root directory, which is asked of FileUtils
 * on each call and not cached here. The joins only compute a path; they do not look at the disk.
 */
#include "services/Paths.h"

#include "services/FileUtils.h"

namespace Brindle {

Paths::Path Paths::RootDirectory() {
  return FileUtils::GetRootDirectory();
}
Paths::Path Paths::ConfigCachePath() {
  return CombineToRoot("baboy");
}
Paths::Path Paths::AppUpdateConfigCachePath() {
  return CombineToRoot("BrAppUpdate");
}
Paths::Path Paths::CrossPromoConfigCachePath() {
  return CombineToRoot("CrossPromo");
}
Paths::Path Paths::ErrorLogsCacheDirectory() {
  return CombineToRoot("ErrorLogsCache");
}
Paths::Path Paths::UserSavePath() {
  return CombineToRoot("bayani");
}
Paths::Path Paths::UserBackupSavePath() {
  return CombineToRoot("bayani.bak");
}
Paths::Path Paths::AuthPath() {
  return CombineToRoot("oth");
}

Paths::Path Paths::Combine(const Path& directory, const Path& file) {
  return directory / file;  // std::filesystem's join has exactly these rules
}

// Only a relative `file` lands under the root: "mail" gives the root's "mail", while an absolute
// path replaces the root altogether.
Paths::Path Paths::CombineToRoot(const Path& file) {
  return Combine(RootDirectory(), file);
}

}  // namespace Brindle
