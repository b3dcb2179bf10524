#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/Json.h"
#include "services/Future.h"

namespace Plumvale {

// Objects as JSON save files in the player's data directory, optionally in one sub-folder. An
// object type gives its fields through `void to_json(host::Json&, const T&)`. Saving and
// loading never throw: a failure writes a diagnostic line and returns false or nothing. An
// atomic save leaves the old content or the new one whatever moment the process dies at.
class SavefileManager {
 public:
  using Path = std::filesystem::path;

  template <class T>
  static bool SaveObject(const T& obj, const std::string& filename, const std::string& folder,
                         bool atomic) {
    return SaveText(host::Json(obj).dump(), FilePath(filename, folder), atomic);
  }
  // The file parsed as a generic JSON value; nothing (and "Loading File Failed: ...") for a
  // missing, unreadable or malformed file.
  static std::optional<host::Json> LoadObject(const std::string& filename,
                                              const std::string& folder);

  // The same on a worker thread; the future completes on the main thread. The object is
  // turned into JSON at the call, so it may change or go meanwhile.
  template <class T>
  static std::shared_ptr<Brindle::Future<bool>> SaveObjectAsync(const T& obj,
                                                                const std::string& filename,
                                                                const std::string& folder,
                                                                bool atomic) {
    return SaveTextAsync(host::Json(obj).dump(), FilePath(filename, folder), atomic);
  }
  static std::shared_ptr<Brindle::Future<std::optional<host::Json>>> LoadObjectAsync(
      const std::string& filename, const std::string& folder);

  // Deletes every file directly inside the data directory (sub-folders stay); true. A file
  // that cannot be deleted throws host::Error.
  static bool ClearAllSaveFiles();

  // The data directory, joined with `folder` (created when missing) and `filename`; the data
  // directory itself for an empty `filename`.
  static Path FilePath(const std::string& filename, const std::string& folder);
  // "Saving Failed: ..." and false on failure.
  static bool SaveText(const std::string& text, const Path& path, bool atomic);

 private:
  static std::optional<host::Json> LoadFrom(const Path& path);
  static std::shared_ptr<Brindle::Future<bool>> SaveTextAsync(std::string text, Path path,
                                                              bool atomic);
};

}  // namespace Plumvale
