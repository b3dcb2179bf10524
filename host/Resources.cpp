/*
 * Finds JSON files under a content root and keeps built assets in a process-wide cache. One mutex
 * guards both, held only inside the single lookups and stores. Load therefore builds with the
 * mutex free, and two threads may build the same asset before Keep settles on one.
 */
#include "host/Resources.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "host/DataDir.h"
#include "host/Errors.h"

namespace host {
namespace {

struct Cache {
  std::mutex mutex;
  std::optional<std::filesystem::path> root;
  // The type in the key makes Load's cast back from void correct; the shared_ptr still destroys
  // each asset as its real type.
  std::map<std::pair<std::type_index, std::filesystem::path>, std::shared_ptr<const void>> assets;
};

Cache& State() {
  static Cache cache;
  return cache;
}

}  // namespace

void Resources::SetContentRoot(const std::filesystem::path& root) {
  std::lock_guard lock(State().mutex);
  State().root = root;
}

std::filesystem::path Resources::ContentRoot() {
  std::lock_guard lock(State().mutex);
  if (!State().root) State().root = ResolveContentDir(std::nullopt);
  return *State().root;
}

std::filesystem::path Resources::PathOf(const std::string& resourcePath) {
  // ContentRoot takes the mutex, which is not recursive, so PathOf must not be called with it
  // held.
  std::filesystem::path file = ContentRoot() / resourcePath;
  // Appended rather than set as the extension, so "Levels.v2" becomes "Levels.v2.json".
  file += ".json";
  return file;
}

Json Resources::LoadJson(const std::string& resourcePath) {
  return ReadJsonFile(PathOf(resourcePath));
}

void Resources::ThrowLibraryError(const std::filesystem::path& file, const Json::exception& e) {
  throw DataError(file.string() + ": " + e.what());
}

void Resources::ClearCache() {
  std::lock_guard lock(State().mutex);
  State().assets.clear();
}

const void* Resources::Find(std::type_index type, const std::filesystem::path& file) {
  std::lock_guard lock(State().mutex);
  const auto it = State().assets.find({type, file});
  return it == State().assets.end() ? nullptr : it->second.get();
}

const void* Resources::Keep(std::type_index type, const std::filesystem::path& file,
                            std::shared_ptr<const void> asset) {
  std::lock_guard lock(State().mutex);
  // An existing entry is left untouched, so references already handed out stay valid and the later
  // duplicate is dropped.
  return State().assets.try_emplace({type, file}, std::move(asset)).first->second.get();
}

}  // namespace host
