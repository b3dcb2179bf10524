/*
 * Turns save requests into file paths and text, and reads JSON save files back. Saving and loading
 * share FilePath for the location; the asynchronous variants resolve it at the call and hand the
 * worker its own copies. SaveText and LoadFrom turn failures into a log line plus false or
 * nothing, whereas ClearAllSaveFiles throws.
 */
#include "services/SavefileManager.h"

#include <system_error>

#include "host/Errors.h"
#include "host/Files.h"
#include "host/Log.h"
#include "services/FileUtils.h"
#include "services/TextFile.h"

namespace Plumvale {

namespace fs = std::filesystem;

SavefileManager::Path SavefileManager::FilePath(const std::string& filename,
                                                const std::string& folder) {
  Path base = Brindle::FileUtils::GetRootDirectory();
  // An empty filename wins over the folder: nothing is joined or created.
  if (filename.empty()) return base;
  if (!folder.empty()) {
    base /= folder;
    if (!Brindle::FileUtils::IsDirectoryExist(base)) host::Files::CreateDirectories(base);
  }
  return base / filename;
}

bool SavefileManager::SaveText(const std::string& text, const Path& path, bool atomic) {
  std::string error;
  if (Brindle::WriteTextFile(path, text, atomic, error)) return true;
  host::Log::Error("Saving Failed: " + error);
  return false;
}

std::optional<host::Json> SavefileManager::LoadObject(const std::string& filename,
                                                      const std::string& folder) {
  return LoadFrom(FilePath(filename, folder));
}

std::optional<host::Json> SavefileManager::LoadFrom(const Path& path) {
  // Missing and malformed files both surface as exceptions from the reader; they are caught here
  // so that neither reaches the caller or the worker.
  try {
    return host::ReadJsonFile(path);
  } catch (const std::exception& e) {
    host::Log::Error(std::string("Loading File Failed: ") + e.what());
    return std::nullopt;
  }
}

std::shared_ptr<Brindle::Future<bool>> SavefileManager::SaveTextAsync(std::string text, Path path,
                                                                      bool atomic) {
  auto future = Brindle::Future<bool>::Create();
  // The lambda owns its text and path, since the caller's strings may be gone by the time the
  // worker runs it.
  future->Process([text = std::move(text), path = std::move(path), atomic] {
    return SaveText(text, path, atomic);
  });
  return future;
}

std::shared_ptr<Brindle::Future<std::optional<host::Json>>> SavefileManager::LoadObjectAsync(
    const std::string& filename, const std::string& folder) {
  auto future = Brindle::Future<std::optional<host::Json>>::Create();
  // The path is made here: the data directory is the engine's, read on the main thread.
  future->Process([path = FilePath(filename, folder)] { return LoadFrom(path); });
  return future;
}

bool SavefileManager::ClearAllSaveFiles() {
  for (const Path& file : Brindle::FileUtils::GetFiles(FilePath("", ""))) {
    std::error_code error;
    fs::remove(file, error);
    // The first failure ends the loop: files removed before it stay removed, and the rest are
    // untouched.
    if (error) throw host::Error("cannot delete " + file.string() + ": " + error.message());
  }
  return true;
}

}  // namespace Plumvale
