#pragma once

// Preference stores spoilt the ways a player's disk spoils them, for the tests of what the tools
// say then. Permissions are no way to do it: the tests may run as root, whom they do not stop.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/Files.h"
#include "host/backends/sqlite/SqlitePrefStore.h"

namespace testing_support {

enum class StoreDamage {
  GarbageBytes,      // the whole file overwritten: not a database at all
  CorruptTable,      // a sound header over pages of garbage: it opens, then every read fails
  ReadOnlyFormat,    // a format write version above any SQLite's: reads work, writes fail
  DirectoryInPlace,  // a folder where the file should be
};

inline const char* StoreDamageName(StoreDamage damage) {
  switch (damage) {
    case StoreDamage::GarbageBytes:
      return "GarbageBytes";
    case StoreDamage::CorruptTable:
      return "CorruptTable";
    case StoreDamage::ReadOnlyFormat:
      return "ReadOnlyFormat";
    case StoreDamage::DirectoryInPlace:
      return "DirectoryInPlace";
  }
  return "?";
}

// Makes the store of `dataDir` hold Coins = 5 (and a few more keys, so its table has pages of
// its own), then spoils it.
inline void MakeDamagedStore(const std::filesystem::path& dataDir, StoreDamage damage) {
  const std::filesystem::path file = dataDir / "prefs" / "prefs.sqlite3";
  if (damage == StoreDamage::DirectoryInPlace) {
    std::filesystem::create_directories(file);
    return;
  }
  {
    host::SqlitePrefStore store(file);
    store.SetInt("Coins", 5);
    for (int i = 0; i < 20; ++i) store.SetString("Key" + std::to_string(i), std::string(40, 'x'));
  }  // closed: the write-ahead log is folded into the file and removed
  std::string bytes = host::Files::ReadText(file).value_or("");
  ASSERT_GT(bytes.size(), 4096u) << "a header page and table pages";
  const size_t pageSize =
      (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  switch (damage) {
    case StoreDamage::GarbageBytes:
      bytes.assign(bytes.size(), '\xa5');
      break;
    case StoreDamage::CorruptTable:
      for (size_t i = pageSize; i < bytes.size(); ++i) bytes[i] = '\xa5';
      break;
    case StoreDamage::ReadOnlyFormat:
      bytes[18] = 3;  // file format write version: SQLite opens such a file read-only
      break;
    case StoreDamage::DirectoryInPlace:
      break;
  }
  ASSERT_TRUE(host::Files::WriteAtomic(file, bytes));
}

}  // namespace testing_support
