// How often the preference store asks the kernel to put its files on the disk. The test program
// defines fsync and fdatasync itself: the shared libraries it loads (SQLite's among them) call
// these instead of the C library's, which count each call and then do the real sync.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <ostream>
#include <string>

#include "host/Engine.h"
#include "host/PrefStore.h"
#include "host/backends/Backends.h"
#include "host/backends/sqlite/SqlitePrefStore.h"
#include "support/TempDir.h"

namespace {

std::atomic<int> g_syncs{0};

template <class Sync>
int CountedSync(const char* name, int fd) {
  static const auto real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, name));
  ++g_syncs;
  return real(fd);
}

}  // namespace

extern "C" int fsync(int fd) {
  return CountedSync<int (*)(int)>("fsync", fd);
}

extern "C" int fdatasync(int fd) {
  return CountedSync<int (*)(int)>("fdatasync", fd);
}

namespace {

using testing_support::TempDir;

struct DurabilityCase {
  const char* name;
  std::optional<host::PrefDurability> durability;  // none: the engine's default (the player's)
  bool syncs;                                      // whether the store's writes reach the disk
};

void PrintTo(const DurabilityCase& c, std::ostream* os) {
  *os << c.name;
}

class PrefStoreDurabilityTest : public testing::TestWithParam<DurabilityCase> {
 protected:
  TempDir dir_;
};

// A session's worth of writes through the engine's store: open, set each kind, delete, flush,
// close.
TEST_P(PrefStoreDurabilityTest, OnlyADurableStoreSyncs) {
  const int before = g_syncs.load();
  {
    host::EngineConfig config{.dataDir = dir_ / "data"};
    if (GetParam().durability) config.prefsDurability = *GetParam().durability;
    host::Engine engine(config, host::HeadlessBackends());
    host::Prefs::SetInt("CurrentLevel", 3);
    host::Prefs::SetFloat("Volume", 0.5f);
    host::Prefs::SetString("Name", "plum");
    host::Prefs::DeleteKey("Name");
    host::Prefs::Flush();
    EXPECT_EQ(host::Prefs::GetInt("CurrentLevel"), 3);
    EXPECT_EQ(host::Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(host::Prefs::HasKey("Name"));
  }
  const int syncs = g_syncs.load() - before;
  if (GetParam().syncs) {
    EXPECT_GT(syncs, 0);
  } else {
    EXPECT_EQ(syncs, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Durabilities, PrefStoreDurabilityTest,
    testing::Values(DurabilityCase{"Default", std::nullopt, true},
                    DurabilityCase{"Durable", host::PrefDurability::Durable, true},
                    DurabilityCase{"ThrowAway", host::PrefDurability::ThrowAway, false}),
    [](const testing::TestParamInfo<DurabilityCase>& p) { return std::string(p.param.name); });

// A throw-away store still keeps what it was given for as long as it is open, and after it is
// closed normally.
TEST(PrefStoreDurability, AThrowAwayStoreKeepsItsValuesAcrossAReopen) {
  const TempDir dir;
  const auto file = dir / "prefs" / "prefs.sqlite3";
  {
    host::SqlitePrefStore store(file, host::PrefDurability::ThrowAway);
    store.SetInt("Coins", 40);
    store.SetString("Name", "plum");
  }
  host::SqlitePrefStore store(file, host::PrefDurability::ThrowAway);
  EXPECT_EQ(store.GetInt("Coins"), 40);
  EXPECT_EQ(store.GetString("Name"), "plum");
}

}  // namespace
