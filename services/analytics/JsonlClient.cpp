/*
 * Turns one client call into a line of JSON and appends it to that client's own file. The
 * constructor fixes the paths, Append builds the line and makes the directory, and AppendWhole
 * does the locked write and reports whether all of it went out.
 */
#include "services/analytics/JsonlClient.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "services/Paths.h"
#include "services/TimeUtils.h"

namespace Brindle {
namespace Analytics {

bool JsonlClient::AppendWhole(const std::filesystem::path& file, std::string_view text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // O_APPEND places each write at the end; the lock keeps a text that takes several writes
  // whole.
  ::flock(fd, LOCK_EX);
  size_t written = 0;
  // write may take only part of the text, so the loop resumes at the first unsent byte. An
  // interrupted call is retried; another failure leaves `written` short, which makes the result
  // false.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  ::flock(fd, LOCK_UN);
  ::close(fd);
  return written == text.size();
}

std::filesystem::path JsonlClient::Directory() {
  return Paths::CombineToRoot(DIRECTORY_NAME);
}

JsonlClient::JsonlClient(const std::string& client)
    : directory_(Directory()), file_(directory_ / (client + EXTENSION)) {}

bool JsonlClient::Append(std::string_view call, host::Json arguments) const {
  host::Json line = host::Json::object();
  line["time"] = Plumvale::TimeUtils::CurrentTimestamp();
  line["call"] = call;
  for (auto& [key, value] : arguments.items()) line[key] = std::move(value);
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  return AppendWhole(file_, line.dump() + '\n');
}

}  // namespace Analytics
}  // namespace Brindle
