#include "host/Files.h"

#include <fcntl.h>
#include <signal.h>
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

constexpr std::string_view TEMPORARY_MARK = ".tmp-";  // FILE.tmp-PID-COUNTER

// The process id in the name of a temporary of `file` ("FILE.tmp-PID-COUNTER"), or 0 when
// `name` is not one.
pid_t TemporaryWriter(const std::string& fileName, const std::string& name) {
  if (!name.starts_with(fileName) ||
      name.compare(fileName.size(), TEMPORARY_MARK.size(), TEMPORARY_MARK) != 0) {
    return 0;
  }
  const std::string_view rest =
      std::string_view(name).substr(fileName.size() + TEMPORARY_MARK.size());
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
  auto digits = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)) || dash > 9) return 0;
  return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

// Removes the temporaries of `file` that writers killed mid-write left behind: those whose
// process no longer runs. A live writer's (another process's, or one of this process's
// threads') is left alone; so is one whose process id has since been reused, until that
// process ends too.
void RemoveStaleTemporaries(const fs::path& file) {
  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const std::string fileName = file.filename().string();
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const pid_t writer = TemporaryWriter(fileName, name);
    if (writer <= 0 || writer == ::getpid()) continue;
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;  // running (EPERM: someone else's)
    if (::unlink(it->path().c_str()) == 0) {
      Log::Info("files: removed " + it->path().string() + ", left by a writer that was stopped");
    }
  }
}

}  // namespace

bool Files::WriteAtomic(const fs::path& file, std::string_view bytes, std::error_code* reason) {
  RemoveStaleTemporaries(file);
  // A name no other writer uses: the process id keeps processes apart, the counter threads.
  static std::atomic<uint64_t> counter{0};
  fs::path temporary = file;
  temporary +=
      std::string(TEMPORARY_MARK) + std::to_string(::getpid()) + "-" + std::to_string(counter++);

  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    if (reason != nullptr) *reason = std::error_code(error, std::generic_category());
    LogFailure("write", file, ErrnoText(error));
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
    if (reason != nullptr) *reason = std::error_code(error, std::generic_category());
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
