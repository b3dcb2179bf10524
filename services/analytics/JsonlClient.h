#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "host/Json.h"

namespace Brindle {
namespace Analytics {

// Where an outside client of this desktop build sends its calls: each call is one JSON line,
// {"time": unix seconds, "call": NAME, ...its arguments}, appended to
// DATA/analytics/CLIENT.jsonl, so what the game reports can be read back. A line goes out in
// one append, so processes that share the file (the simulator's runs) never interleave theirs.
// Any thread; a line that cannot be written is dropped, as an offline client would drop it.
class JsonlClient {
 public:
  // The file is placed in the data directory of the engine that exists now (main thread).
  explicit JsonlClient(const std::string& client);

  // True when the line was written.
  bool Append(std::string_view call, host::Json arguments = host::Json::object()) const;
  const std::filesystem::path& File() const { return file_; }

  // Appends `text` to `file` (made when missing) in one locked append: another process that
  // appends to the same file meanwhile adds its text before or after, never inside. True when
  // the whole text was written.
  static bool AppendWhole(const std::filesystem::path& file, std::string_view text);

  // DATA/analytics of the engine's data directory.
  static std::filesystem::path Directory();
  static constexpr const char* DIRECTORY_NAME = "analytics";
  static constexpr const char* EXTENSION = ".jsonl";

 private:
  std::filesystem::path directory_;
  std::filesystem::path file_;
};

}  // namespace Analytics
}  // namespace Brindle
