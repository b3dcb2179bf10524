#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>

#include "host/DataReader.h"
#include "host/Json.h"

namespace host {

// Authored data assets. A resource path such as "DataBases/Levels" names the file
// CONTENT_ROOT/DataBases/Levels.json; Load<T> parses it and builds the asset with
//   static T FromData(const host::DataReader& data);
// Each (type, file) is built on first use and then shared for the rest of the process: the
// reference stays valid until ClearCache (changing the content root keeps what was built). Every
// problem (missing file, malformed JSON, missing member, wrong type) throws host::DataError naming
// the file and, where there is one, the member path. Loading may happen on any thread.
class Resources {
 public:
  // The content root; until set, ResolveContentDir(nothing) (the environment, else the
  // built-in data folder).
  static void SetContentRoot(const std::filesystem::path& root);
  static std::filesystem::path ContentRoot();
  static std::filesystem::path PathOf(const std::string& resourcePath);

  // The parsed document, not cached (designer tools read, change and write it back).
  static Json LoadJson(const std::string& resourcePath);

  template <class T>
  static const T& Load(const std::string& resourcePath) {
    const std::filesystem::path file = PathOf(resourcePath);
    if (const void* cached = Find(typeid(T), file)) return *static_cast<const T*>(cached);
    auto asset = std::make_shared<const T>(Read<T>(file));
    return *static_cast<const T*>(Keep(typeid(T), file, std::move(asset)));
  }

  // The asset built from `file`, outside the cache (the content check and the designers' tools
  // read a content root of their choosing). Problems throw host::DataError as Load's do; an
  // error the JSON library raises inside FromData becomes one too, naming the file.
  template <class T>
  static T Read(const std::filesystem::path& file) {
    const Json document = ReadJsonFile(file);
    try {
      return T::FromData(DataReader(document, file.string()));
    } catch (const Json::exception& e) {
      ThrowLibraryError(file, e);
    }
  }

  // Forgets every built asset (references handed out before dangle); for tests.
  static void ClearCache();

 private:
  [[noreturn]] static void ThrowLibraryError(const std::filesystem::path& file,
                                             const Json::exception& e);
  static const void* Find(std::type_index type, const std::filesystem::path& file);
  // Keeps `asset` unless another thread built the same one first; returns the kept one.
  static const void* Keep(std::type_index type, const std::filesystem::path& file,
                          std::shared_ptr<const void> asset);
};

}  // namespace host
