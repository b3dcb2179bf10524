#pragma once

#include <filesystem>
#include <string>

namespace host {

// A fresh private folder under $TMPDIR (or /tmp), removed with everything in it at the end of
// its scope: a data directory for a simulated run, a test or a benchmark.
class TempDirectory {
 public:
  // `prefix` starts the folder's name; throws host::Error when no folder can be made.
  explicit TempDirectory(const std::string& prefix = "plumvale");
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& child) const {
    return path_ / child;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace host
