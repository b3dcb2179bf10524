#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Brindle {

// File-system primitives of the service layer over the player's data directory. Nothing here
// throws: a failure reads as false, empty or an error handed to the callback.
class FileUtils {
 public:
  using Path = std::filesystem::path;
  // (deleted, the error's text when not).
  using DeleteCallback = std::function<void(bool, const std::optional<std::string>&)>;

  static Path GetRootDirectory();
  // Full paths of the regular files directly inside `path`, sorted by name; empty on any error.
  static std::vector<Path> GetFiles(const Path& path);
  // Creates the folder that would hold the file `path` (and its missing parents).
  static void CreateDirectory(const Path& path);
  static Path GetDirectoryName(const Path& path);
  static bool IsDirectoryExist(const Path& path);
  static bool IsFileExist(const Path& path);
  static void Delete(const Path& path, const DeleteCallback& callback = {});
};

}  // namespace Brindle
