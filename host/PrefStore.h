#pragma once

#include <cstdint>
#include <filesystem>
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

// The key-value preference store: integers, floats and texts by key, every set written
// through at once. A key read with another kind than it was written with reads as absent.
// The engine reaches its store through this interface; the SQLite backend implements it
// (host/backends/sqlite/SqlitePrefStore.h).
class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) = 0;
  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Makes every write durable against a power loss too; nothing for a throw-away store.
  virtual void Flush() = 0;
  // Every stored preference, sorted by key (byte order).
  virtual std::vector<PrefEntry> List() = 0;
  // The stored preference under `key`, whatever its kind.
  virtual std::optional<PrefEntry> Entry(const std::string& key) = 0;
  virtual const std::filesystem::path& File() const = 0;
  // Operations that failed since the store was opened: a read, write, delete, list or flush
  // that the store could not do (each one is also logged at error level). The game goes on
  // without the preference; a tool compares the count before and after its work to tell
  // whether the work was done.
  virtual uint64_t Failures() const = 0;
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
