/*
 * Settles where the program keeps its data and finds its content, and can create a folder open
 * only to its owner. The two resolvers try their sources in order and return at the first that
 * yields a path, without checking that it exists. Creating the folder is a separate call, which
 * throws when it fails.
 */
#include "host/DataDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "host/Errors.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return fs::path(value);
}

fs::path HomeDirectory() {
  if (auto home = Variable("HOME")) return *home;
  // No $HOME (a service or a stripped environment): ask the password database.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 with a null `found` when the user has no entry, so both are tested. The
  // strings of `entry` live in `buffer`; the returned path copies the text first.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir != nullptr && *found->pw_dir != '\0') {
    return fs::path(found->pw_dir);
  }
  throw Error("cannot find the data directory: no --data-dir, no PLUMVALE_DATA_DIR and no home");
}

}  // namespace

fs::path ResolveDataDir(const std::optional<fs::path>& flag) {
  if (flag && !flag->empty()) return *flag;
  if (auto dir = Variable("PLUMVALE_DATA_DIR")) return *dir;
  // A base shared with other programs gets a "plumvale" subfolder; the flag and PLUMVALE_DATA_DIR
  // are used exactly as given.
  if (auto xdg = Variable("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "plumvale";
  return HomeDirectory() / ".local" / "share" / "plumvale";
}

fs::path ResolveContentDir(const std::optional<fs::path>& flag) {
  if (flag && !flag->empty()) return *flag;
  if (auto dir = Variable("PLUMVALE_CONTENT_DIR")) return *dir;
  return fs::path(PLUMVALE_DEFAULT_CONTENT_DIR);
}

void EnsurePrivateDirectory(const fs::path& path) {
  fs::path dir = path.lexically_normal();
  if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();  // "a/b/" -> "a/b"
  std::error_code error;
  if (fs::is_directory(dir, error)) return;
  if (const fs::path parent = dir.parent_path(); !parent.empty() && parent != dir) {
    // An error here is not reported at once: without its parent, the mkdir below fails and throws.
    fs::create_directories(parent, error);
  }
  // mkdir with 0700 keeps the folder private from its first instant; the chmod undoes a umask
  // that removed owner bits.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    throw Error("cannot create the folder " + dir.string() + ": " + std::strerror(errno));
  }
  // EEXIST passes above because another process may have just made the folder; this tells that
  // from a file of the same name.
  if (!fs::is_directory(dir, error)) {
    throw Error("cannot create the folder " + dir.string() + ": something else is in the way");
  }
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, error);
  if (error) throw Error("cannot set the permissions of " + dir.string() + ": " + error.message());
}

}  // namespace host
