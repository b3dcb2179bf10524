#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Brindle {

// The descriptions already reported by this version of the application, kept across runs in
// a file per version (one description a line; line breaks and backslashes inside one are
// written as \n, \r and \\ so that each stays one line). A new version starts empty.
class ErrorCache {
 public:
  // ErrorLogsCacheDirectory joined with the application's version.
  static std::filesystem::path FilePath();

  // Reads the file when it exists; a read error goes to the platform log.
  void Load();
  bool Contains(const std::string& description) const;
  // Adds `description` and rewrites the file; a write error goes to the platform log.
  void Add(const std::string& description);

  std::vector<std::string> _ErrorCacheList;
};

}  // namespace Brindle
