#pragma once

#include <algorithm>
#include <charconv>
#include <concepts>
#include <deque>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "host/Files.h"
#include "host/Json.h"
#include "services/Log.h"
#include "services/ObjectSerializer.h"
#include "services/Paths.h"

namespace Brindle {

// A report with a key that names its cache file: its creation time, so keys sort oldest first.
template <class V, class K>
concept ICachedLogEntry = std::integral<K> && requires(V report, const V& constReport, K key) {
  { constReport.Key() } -> std::same_as<K>;
  report.SetKey(key);
};

// A queue of reports kept as files, one per report ("KEY.log", the report as JSON) in a folder
// of the data directory, so a report survives the process until it is taken off. The queue is
// ordered by key, oldest first, and keys are unique: a report whose key is taken, or not above
// the newest one queued, gets the next free key. Only "KEY.log" files are reports: a writer's
// temporary left by a kill is never queued. Main thread.
template <std::integral K, ICachedLogEntry<K> V>
class CachedLogs {
 public:
  using Path = std::filesystem::path;

  CachedLogs(std::string name, const std::string& directoryName)
      : Name(std::move(name)),
        _DirectoryName(directoryName),
        directory_(Paths::CombineToRoot(directoryName)) {
    std::vector<std::pair<K, Path>> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory_, error), end; !error && it != end;
         it.increment(error)) {
      if (const std::optional<K> key = KeyOf(it->path())) found.emplace_back(*key, it->path());
    }
    if (error) found.clear();  // a folder that cannot be listed holds nothing to send
    std::sort(found.begin(), found.end());
    for (auto& [key, path] : found) _LogPaths.push_back(std::move(path));
    if (!found.empty()) newestKey_ = found.back().first;
  }

  // Writes `report` (under the next free key) and queues it. False when it was not written:
  // a failed write is reported by the serializer and the path is queued all the same (Peek
  // then skips it); an error while building the file is a warning and nothing is queued.
  bool Enqueue(V report) {
    try {
      report.SetKey(FreeKey(report.Key()));
      const Path path = PathOf(report.Key());
      const bool written = ObjectSerializer::Serialize(path, report, true);
      newestKey_ = report.Key();
      _LogPaths.push_back(path);
      return written;
    } catch (const std::exception& e) {
      Log::Warning(Name, e.what());
      return false;
    }
  }

  // The oldest report, or nothing when the queue is empty. A file that cannot be read or
  // parsed is warned about and left out of the queue for the rest of the process (it stays on
  // disk), and the result is nothing.
  std::optional<V> Peek() {
    if (_LogPaths.empty()) return std::nullopt;
    std::optional<V> report = Read(_LogPaths.front());
    if (!report) _LogPaths.pop_front();
    return report;
  }

  // Takes the oldest report off the queue and deletes its file once it was read.
  std::optional<V> Dequeue() {
    if (_LogPaths.empty()) return std::nullopt;
    const Path path = std::move(_LogPaths.front());
    _LogPaths.pop_front();
    std::optional<V> report = Read(path);
    if (report) host::Files::Remove(path);
    return report;
  }

  size_t Count() const { return _LogPaths.size(); }
  std::deque<Path> LogPaths() const { return _LogPaths; }
  const Path& Directory() const { return directory_; }

  // The key of a report file ("KEY.log"), or nothing for any other name.
  static std::optional<K> KeyOf(const Path& file) {
    if (file.extension() != ".log") return std::nullopt;
    const std::string stem = file.stem().string();
    K key{};
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), key);
    if (stem.empty() || error != std::errc() || end != stem.data() + stem.size()) {
      return std::nullopt;
    }
    return key;
  }

  std::string Name;  // the log tag

 private:
  Path PathOf(K key) const { return Paths::Combine(directory_, std::to_string(key) + ".log"); }

  K FreeKey(K wanted) const {
    K key = newestKey_ && wanted <= *newestKey_ ? *newestKey_ + 1 : wanted;
    std::error_code error;
    while (std::filesystem::exists(PathOf(key), error)) ++key;
    return key;
  }

  std::optional<V> Read(const Path& path) const {
    try {
      const std::optional<std::string> text = host::Files::ReadText(path);
      if (!text) throw std::runtime_error("cannot read " + path.string());
      return host::ParseJson(*text, path.string()).template get<V>();
    } catch (const std::exception& e) {
      Log::Warning(Name, e.what());
      return std::nullopt;
    }
  }

  std::string _DirectoryName;
  Path directory_;
  std::deque<Path> _LogPaths;
  std::optional<K> newestKey_;  // of the files found and the reports queued
};

}  // namespace Brindle
