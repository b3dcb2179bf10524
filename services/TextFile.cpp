/*
 * Replaces a file's content either atomically through host::Files or by truncating and writing in
 * place, and turns a failure into readable text by way of Reason.
 */
#include "services/TextFile.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "host/Files.h"

namespace Brindle {
namespace {

std::string Reason(const std::filesystem::path& path, const std::error_code& error) {
  const std::string text = path.string() + ": " + error.message();
  return error == std::errc::no_space_on_device ? "Disk full: " + text : text;
}

}  // namespace

bool WriteTextFile(const std::filesystem::path& path, std::string_view text, bool atomic,
                   std::string& error) {
  std::error_code failure;
  if (atomic) {
    if (host::Files::WriteAtomic(path, text, &failure)) return true;
    error = Reason(path, failure);
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffered bytes, so a full disk may show up only here; the stream is
  // therefore tested after the close.
  if (out) out.close();
  if (!out.fail()) return true;
  error = Reason(path, std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
  return false;
}

}  // namespace Brindle
