#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace host {

// File-system primitives for the player's data directory. Failures are environment failures:
// they are logged at error level (naming the path and the reason) and reported by the return
// value; nothing here throws.
class Files {
 public:
  // Replaces `file` with `bytes` so that a reader (or a crash at any point) sees either the old
  // content or the new one, never a mix: the bytes go to a temporary file in the same folder,
  // which is synced and then renamed over `file`; the folder is synced after the rename. The
  // folder must exist. Returns false (and leaves no temporary behind) when it fails. A writer
  // killed mid-write leaves its temporary (FILE.tmp-PID-N); the next write of `file` removes
  // those of processes that no longer run, at the cost of one listing of the folder. When it
  // fails and `error` is given, the reason goes there too (a full disk reads
  // std::errc::no_space_on_device).
  static bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes,
                          std::error_code* error = nullptr);

  // The whole content of `file`, or nothing when it cannot be read (a missing file is not
  // logged: callers use this to ask whether a save exists).
  static std::optional<std::string> ReadText(const std::filesystem::path& file);

  enum class Entries { All, Files, Directories };
  // Names (not paths) of the entries directly inside `dir`, sorted by byte value; empty when
  // `dir` does not exist. `Files` keeps regular files only, `Directories` folders only.
  static std::vector<std::string> ListDirectory(const std::filesystem::path& dir,
                                                Entries which = Entries::All);

  // Creates `dir` and its missing parents; true when it exists as a folder afterwards.
  static bool CreateDirectories(const std::filesystem::path& dir);

  static bool Exists(const std::filesystem::path& path);
  static bool IsDirectory(const std::filesystem::path& path);

  // Removes a file or an empty folder; true when nothing is at `path` afterwards.
  static bool Remove(const std::filesystem::path& path);
};

}  // namespace host
