#pragma once

#include <filesystem>
#include <memory>

#include "host/PrefStore.h"

namespace host {

// The preference store in one SQLite file, table prefs(key TEXT PRIMARY KEY, kind TEXT NOT
// NULL, value NOT NULL). A durable store runs in WAL mode, so a process killed after a setter
// returned loses nothing; a throw-away one syncs nothing. Safe to use from several threads.
class SqlitePrefStore final : public PrefStore {
 public:
  // Opens (creating when missing) the store in `file`; throws host::Error when it cannot.
  explicit SqlitePrefStore(const std::filesystem::path& file,
                           PrefDurability durability = PrefDurability::Durable);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  // A checkpoint of the write-ahead log, which syncs; nothing for a throw-away store.
  void Flush() override;
  std::vector<PrefEntry> List() override;
  std::optional<PrefEntry> Entry(const std::string& key) override;
  const std::filesystem::path& File() const override;
  uint64_t Failures() const override;

 private:
  struct Impl;  // the connection and its prepared statements
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
