/*
 * Remembers reported descriptions in a list in memory, backed by a text file named after the
 * application's version. Load fills the list from the file and Add rewrites the file from the
 * list, with Escaped and Unescaped as exact opposites between them. Contains looks only at the
 * list, so Load has to come first for earlier runs to count.
 */
#include "services/logs/ErrorCache.h"

#include <algorithm>

#include "host/Errors.h"
#include "host/Files.h"
#include "host/Log.h"
#include "services/ApplicationInfo.h"
#include "services/ObjectSerializer.h"
#include "services/Paths.h"

namespace Brindle {
namespace {

std::string Escaped(const std::string& description) {
  std::string line;
  line.reserve(description.size());
  for (char c : description) {
    if (c == '\\')
      line += "\\\\";
    else if (c == '\n')
      line += "\\n";
    else if (c == '\r')
      line += "\\r";
    else
      line += c;
  }
  return line;
}

// Reads left to right and consumes each escape as a pair. A backslash followed by the letter n is
// stored as two backslashes and n; the first pair gives the backslash back and the n stays a
// letter, where plain text replacement could see a line feed. A lone backslash at the end is kept.
std::string Unescaped(const std::string& line) {
  std::string description;
  description.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\' || i + 1 == line.size()) {
      description += line[i];
      continue;
    }
    const char next = line[++i];
    description += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return description;
}

}  // namespace

std::filesystem::path ErrorCache::FilePath() {
  return Paths::Combine(Paths::ErrorLogsCacheDirectory(), ApplicationInfo::Version());
}

void ErrorCache::Load() {
  _ErrorCacheList.clear();
  const std::filesystem::path file = FilePath();
  if (!host::Files::Exists(file)) return;
  const std::optional<std::string> text = host::Files::ReadText(file);
  if (!text) {
    // A warning, not an error: the crash logger files every error-level line as a crash.
    host::Log::Warning("ErrorCache: cannot read " + file.string());
    return;
  }
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    // Blank lines are skipped, and a last line without a line feed still counts.
    if (end > start) _ErrorCacheList.push_back(Unescaped(text->substr(start, end - start)));
    start = end + 1;
  }
}

bool ErrorCache::Contains(const std::string& description) const {
  return std::find(_ErrorCacheList.begin(), _ErrorCacheList.end(), description) !=
         _ErrorCacheList.end();
}

// Does not look for duplicates; ErrorLog asks Contains first. The list grows before the file is
// written, so after a failed write the description still counts as reported for this run.
void ErrorCache::Add(const std::string& description) {
  _ErrorCacheList.push_back(description);
  std::vector<std::string> lines;
  lines.reserve(_ErrorCacheList.size());
  for (const std::string& each : _ErrorCacheList) lines.push_back(Escaped(each));
  try {
    ObjectSerializer::WriteAllLines(FilePath(), lines);
  } catch (const host::Error& e) {
    host::Log::Warning(std::string("ErrorCache: ") + e.what());
  }
}

}  // namespace Brindle
