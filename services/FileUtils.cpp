/*
 * Wraps the engine's file calls and the standard library's, the latter through their error-code
 * forms, which report a failure instead of throwing it.
 */
#include "services/FileUtils.h"

#include <system_error>

#include "host/Engine.h"
#include "host/Files.h"

namespace Brindle {

namespace fs = std::filesystem;

FileUtils::Path FileUtils::GetRootDirectory() {
  return host::Engine::Instance().Config().dataDir;
}

std::vector<FileUtils::Path> FileUtils::GetFiles(const Path& path) {
  std::vector<Path> files;
  for (const std::string& name : host::Files::ListDirectory(path, host::Files::Entries::Files)) {
    files.push_back(path / name);
  }
  return files;
}

void FileUtils::CreateDirectory(const Path& path) {
  // For "saves/a.json" this is "saves"; a bare "a.json" has an empty parent, and nothing is
  // created.
  const Path folder = GetDirectoryName(path);
  if (!folder.empty() && !IsDirectoryExist(folder)) host::Files::CreateDirectories(folder);
}

FileUtils::Path FileUtils::GetDirectoryName(const Path& path) {
  return path.parent_path();
}

bool FileUtils::IsDirectoryExist(const Path& path) {
  return host::Files::IsDirectory(path);
}

bool FileUtils::IsFileExist(const Path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

void FileUtils::Delete(const Path& path, const DeleteCallback& callback) {
  std::error_code error;
  // remove returns false without an error when nothing was there, so the failure branch has two
  // cases: the system's message, or its own text when the error is unset.
  const bool removed = fs::remove(path, error) && !error;
  if (!callback) return;
  if (removed) {
    callback(true, std::nullopt);
  } else {
    callback(false, error ? error.message() : std::string("no such file: ") + path.string());
  }
}

}  // namespace Brindle
