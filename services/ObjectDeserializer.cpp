/*
 * Reads whole files as text or lines once the path is seen to name a file in an existing folder.
 * ReadFile folds a failure into an empty string, while ReadAllLines keeps nullopt apart from the
 * empty vector of an empty file.
 */
#include "services/ObjectDeserializer.h"

#include <sstream>

#include "host/Files.h"
#include "services/FileUtils.h"

namespace Brindle {
namespace {

bool Readable(const std::filesystem::path& path) {
  return !FileUtils::IsDirectoryExist(path) &&
         FileUtils::IsDirectoryExist(FileUtils::GetDirectoryName(path)) &&
         FileUtils::IsFileExist(path);
}

}  // namespace

std::string ObjectDeserializer::ReadFile(const Path& path) {
  if (!Readable(path)) return {};
  return host::Files::ReadText(path).value_or(std::string());
}

std::optional<std::vector<std::string>> ObjectDeserializer::ReadAllLines(const Path& path) {
  if (!Readable(path)) return std::nullopt;
  const std::optional<std::string> text = host::Files::ReadText(path);
  if (!text) return std::nullopt;
  std::vector<std::string> lines;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) {
    // getline splits on LF alone, so the CR of a CR LF pair is stripped here: "a\r\nb\n" gives "a"
    // and "b", with no empty third line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace Brindle
