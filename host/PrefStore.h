#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

// One stored preference, as listed by PrefStore::List.
struct PrefEntry {
  std::string key;
  std::string kind;   // "int", "float" or "string"
  std::string value;  // the value as text
};

// What a preference store must survive.
enum class PrefDurability {
  // The player's store: a process killed after a setter returned loses nothing, and Flush()
  // makes every write safe against a power loss too.
  Durable,
  // A store thrown away after its process (a simulator run): nothing is ever synced to disk,
  // so a write costs no disk flush, and a crash of the process or the machine may lose or
  // corrupt it. For a store file of its own, never one a durable store uses.
  ThrowAway,
};

// The key-value preference store: integers, floats and texts by key, kept in one SQLite file
// (table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)). Every set is written
// through at once (a durable store in WAL mode, so a process killed after a setter returned
// loses nothing). A key read with another kind than it was written with reads as absent.
class PrefStore {
 public:
  // Opens (creating when missing) the store in `file`; throws host::Error when it cannot.
  explicit PrefStore(const std::filesystem::path& file,
                     PrefDurability durability = PrefDurability::Durable);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  float GetFloat(const std::string& key, float defaultValue = 0.0f);
  std::string GetString(const std::string& key, const std::string& defaultValue = "");
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Makes every write durable against a power loss too (a checkpoint of the write-ahead log);
  // nothing for a throw-away store.
  void Flush();
  // Every stored preference, sorted by key (byte order).
  std::vector<PrefEntry> List();
  // The stored preference under `key`, whatever its kind.
  std::optional<PrefEntry> Entry(const std::string& key);
  const std::filesystem::path& File() const;

 private:
  struct Impl;  // SQLite connection and prepared statements (backends/sqlite)
  std::unique_ptr<Impl> impl_;
};

// The engine's preference store, by static calls.
class Prefs {
 public:
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int32_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Flush();
};

}  // namespace host
