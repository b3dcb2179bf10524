/*
 * Writes text to files in a fixed order: the folder is prepared, an empty folder at the path
 * itself is removed, then the text goes out. WriteText and CreateBackup hand failures to LogError,
 * which shares one atomic flag across the process; WriteAllLines throws instead and leaves that
 * flag alone.
 */
#include "services/ObjectSerializer.h"

#include <atomic>
#include <fstream>
#include <system_error>

#include "host/Errors.h"
#include "host/Log.h"
#include "services/FileUtils.h"
#include "services/TextFile.h"

namespace Brindle {
namespace {

namespace fs = std::filesystem;

// Written by any writer thread.
std::atomic<bool> g_DidLogError{false};

// Removes an (empty) folder standing where a file is to be written.
bool ClearFolderAt(const fs::path& path, std::string& error) {
  std::error_code failure;
  // A path that is missing or cannot be examined also yields false here and counts as clear, so
  // the write that follows meets the trouble.
  if (!fs::is_directory(path, failure)) return true;
  // fs::remove deletes a folder only when it is empty; one with content stays untouched and the
  // failure is passed back in `error`.
  if (fs::remove(path, failure) && !failure) return true;
  error = path.string() + ": a folder is in the way: " + failure.message();
  return false;
}

}  // namespace

bool ObjectSerializer::WriteText(const Path& path, const std::string& text, bool atomic) {
  std::string error;
  FileUtils::CreateDirectory(path);
  if (ClearFolderAt(path, error) && WriteTextFile(path, text, atomic, error)) return true;
  LogError(error);
  return false;
}

std::shared_ptr<Future<bool>> ObjectSerializer::WriteTextAsync(const Path& path, std::string text,
                                                               bool atomic) {
  auto future = Future<bool>::Create();
  // The path and text are held by the lambda itself, so the caller's arguments may be gone when
  // the work runs.
  future->Process([path, text = std::move(text), atomic] { return WriteText(path, text, atomic); });
  return future;
}

void ObjectSerializer::WriteAllLines(const Path& path, const std::vector<std::string>& lines) {
  std::string error;
  FileUtils::CreateDirectory(path);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  if (!ClearFolderAt(path, error) || !WriteTextFile(path, text, false, error)) {
    throw host::Error(error);
  }
}

void ObjectSerializer::CreateBackup(const Path& path) {
  Path backup = path;
  // += extends the file name without a separator: "save" becomes "save.bak", where /= would give
  // "save/.bak".
  backup += ".bak";
  std::error_code failure;
  fs::copy_file(path, backup, fs::copy_options::overwrite_existing, failure);
  if (failure) LogError("cannot back up " + path.string() + ": " + failure.message());
}

bool ObjectSerializer::LogError(const std::string& message) {
  // Tested before the flag is touched, so a full disk does not use up the one report.
  if (message.find("Disk full") != std::string::npos) return false;
  // exchange sets the flag and returns its old value in one step, so of two threads failing
  // together only one goes on to report.
  if (g_DidLogError.exchange(true)) return false;
  // The platform log's error level, which the error-reporting features listen to.
  host::Log::Error(message);
  return true;
}

bool ObjectSerializer::DidLogError() {
  return g_DidLogError.load();
}

void ObjectSerializer::ResetDidLogError() {
  g_DidLogError.store(false);
}

}  // namespace Brindle
