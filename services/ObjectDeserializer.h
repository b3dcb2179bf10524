#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Json.h"
#include "services/Future.h"

namespace Brindle {

// Reads back what ObjectSerializer wrote. An object type reads its fields through
// `void from_json(const host::Json&, T&)`. A missing file (or one in a missing folder) reads
// as empty or nothing; malformed JSON throws host::DataError naming the file.
class ObjectDeserializer {
 public:
  using Path = std::filesystem::path;

  // The whole file as text; empty for a folder, a missing folder or a missing file.
  static std::string ReadFile(const Path& path);
  static std::optional<std::vector<std::string>> ReadAllLines(const Path& path);

  template <class T>
  static std::optional<T> Deserialize(const Path& path) {
    const std::string text = ReadFile(path);
    if (text.empty()) return std::nullopt;
    return host::ParseJson(text, path.string()).get<T>();
  }
  template <class T>
  static std::optional<T> DeserializeObjectFromJson(const std::string& json) {
    if (json.empty()) return std::nullopt;
    return host::ParseJson(json, "JSON text").get<T>();
  }

  // Overwrites the fields of `target` that the file names; the others keep their values.
  // False, changing nothing, when the file reads empty.
  template <class T>
  static bool DeserializeDataAsset(const Path& path, T& target) {
    const std::string text = ReadFile(path);
    if (text.empty()) return false;
    Overwrite(host::ParseJson(text, path.string()), target);
    return true;
  }
  template <class T>
  static void DeserializeDataAssetFromJson(const std::string& json, T& target) {
    Overwrite(host::ParseJson(json, "JSON text"), target);
  }

  template <class T>
  static std::shared_ptr<Future<std::optional<T>>> DeserializeAsync(const Path& path) {
    auto future = Future<std::optional<T>>::Create();
    future->Process([path] { return Deserialize<T>(path); });
    return future;
  }
  // Succeeds with `target` after the overwrite; `target` must outlive the future's work.
  template <class T>
  static std::shared_ptr<Future<T*>> DeserializeDataAssetAsync(const Path& path, T& target) {
    auto future = Future<T*>::Create();
    future->Process([path, &target] {
      DeserializeDataAsset(path, target);
      return &target;
    });
    return future;
  }

 private:
  template <class T>
  static void Overwrite(const host::Json& given, T& target) {
    host::Json merged = target;
    if (given.is_object()) {
      for (const auto& [name, value] : given.items()) merged[name] = value;
    }
    target = merged.get<T>();
  }
};

}  // namespace Brindle
