#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/Json.h"
#include "services/Future.h"

namespace Brindle {

// Writes objects (as JSON) and texts to files, optionally atomically, and keeps backup copies.
// An object type gives its fields in declaration order through
// `void to_json(host::Json&, const T&)`. Failures return false and are reported once per
// process (a full disk never). The file operations take no lock: callers must not write one
// path from two threads at once.
class ObjectSerializer {
 public:
  using Path = std::filesystem::path;

  template <class T>
  static bool Serialize(const Path& path, const T& object, bool atomic) {
    return WriteText(path, host::Json(object).dump(), atomic);
  }
  // Creates the folder, replaces an empty folder standing at `path`, then writes. Atomic: the
  // old content or the new one survives a crash at any point.
  static bool WriteText(const Path& path, const std::string& text, bool atomic);

  template <class T>
  static std::shared_ptr<Future<bool>> SerializeAsync(const Path& path, const T& object,
                                                      bool atomic) {
    return WriteTextAsync(path, host::Json(object).dump(), atomic);
  }
  static std::shared_ptr<Future<bool>> WriteTextAsync(const Path& path, std::string text,
                                                      bool atomic);

  // Writes each line followed by a line break, replacing the file (a folder standing there is
  // removed first). Throws host::Error on failure.
  static void WriteAllLines(const Path& path, const std::vector<std::string>& lines);

  // Copies the file to `path` + ".bak", replacing an older backup; a failure is reported, not
  // thrown.
  static void CreateBackup(const Path& path);

  // Reports `message` as a write failure: the first one of the process only, and never one
  // about a full disk. Returns whether it was reported.
  static bool LogError(const std::string& message);
  static bool DidLogError();
  // Lets the next failure be reported again (a test of the once-only rule).
  static void ResetDidLogError();
};

}  // namespace Brindle
