#include "host/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "host/Log.h"

namespace host {
namespace {

namespace fs = std::filesystem;

void LogFailure(const char* what, const fs::path& path, const std::string& reason) {
  Log::Error(std::string("files: cannot ") + what + " " + path.string() + ": " + reason);
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Syncs a folder, so a rename inside it survives a power loss. Some file systems do not sync
// folders (EINVAL); the rename itself has then already been made durable by them.
bool SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

}  // namespace

bool Files::WriteAtomic(const fs::path& file, std::string_view bytes) {
  // A name no other writer uses: the process id keeps processes apart, the counter threads.
  static std::atomic<uint64_t> counter{0};
  fs::path temporary = file;
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    LogFailure("write", file, ErrnoText(errno));
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    LogFailure("write", file, ErrnoText(error));
    return false;
  }
  if (!SyncDirectory(file.parent_path())) {
    // The new content is in place; only its durability across a power loss is in doubt.
    Log::Warning("files: cannot sync the folder of " + file.string() + ": " + ErrnoText(errno));
  }
  return true;
}

std::optional<std::string> Files::ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    LogFailure("read", file, "read error");
    return std::nullopt;
  }
  return text;
}

std::vector<std::string> Files::ListDirectory(const fs::path& dir, Entries which) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(dir, error);
  if (error) {
    if (error != std::errc::no_such_file_or_directory) LogFailure("list", dir, error.message());
    return names;
  }
  for (const auto& entry : it) {
    std::error_code typeError;
    const bool keep = which == Entries::All ||
                      (which == Entries::Files && entry.is_regular_file(typeError)) ||
                      (which == Entries::Directories && entry.is_directory(typeError));
    if (keep) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool Files::CreateDirectories(const fs::path& dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  std::error_code typeError;
  if (fs::is_directory(dir, typeError)) return true;
  LogFailure("create the folder", dir, error ? error.message() : "a file is in the way");
  return false;
}

bool Files::Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

bool Files::IsDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool Files::Remove(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
  if (!error) return true;
  LogFailure("remove", path, error.message());
  return false;
}

}  // namespace host
