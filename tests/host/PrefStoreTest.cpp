/*
 * Drives a preference store kept in an SQLite file through set, read, delete and list calls, with
 * files in temporary folders, and then reaches one through the static facade of a running engine.
 * One table of keys and values feeds the parameterized tests: Write picks a setter from the
 * variant's alternative, and Read turns the store's answer-with-the-default into an empty
 * optional, so that a missing value and a stored one can be told apart. The other tests use single
 * keys to cover changes of kind, deletion, ordering, folder permissions, failure counts and errors
 * on opening. Stores on the same file are opened one after another, never side by side.
 */
#include "host/PrefStore.h"
#include "host/backends/Backends.h"
#include "host/backends/sqlite/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Log.h"
#include "support/CaseNames.h"
#include "support/DamagedStore.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;
using Value = std::variant<int32_t, float, std::string>;

// One row of the table. The alternative held by `value` decides which setter and getter are used,
// so it has to agree with `kind`.
struct PrefCase {
  std::string key;
  Value value;
  std::string kind;  // as List shows it
  std::string text;  // the value as List shows it
};

// A variant holds one alternative at a time, so one of the three checks matches and a single
// setter runs.
void Write(host::PrefStore& store, const PrefCase& c) {
  if (const auto* i = std::get_if<int32_t>(&c.value)) store.SetInt(c.key, *i);
  if (const auto* f = std::get_if<float>(&c.value)) store.SetFloat(c.key, *f);
  if (const auto* s = std::get_if<std::string>(&c.value)) store.SetString(c.key, *s);
}

// Reads `key` as the kind of `like`; nothing when the store answers with the default (each
// default is chosen so that no case stores it).
std::optional<Value> Read(host::PrefStore& store, const std::string& key, const Value& like) {
  constexpr int32_t NO_INT = -424242;
  constexpr float NO_FLOAT = -4242.5f;
  const std::string noString = "<absent>";
  // Only the alternative held by `like` matters, not its value. This lets a caller pass
  // Value(0.0f) just to read through GetFloat.
  if (std::holds_alternative<int32_t>(like)) {
    const int32_t v = store.GetInt(key, NO_INT);
    return v == NO_INT ? std::nullopt : std::optional<Value>(v);
  }
  if (std::holds_alternative<float>(like)) {
    const float v = store.GetFloat(key, NO_FLOAT);
    return v == NO_FLOAT ? std::nullopt : std::optional<Value>(v);
  }
  const std::string v = store.GetString(key, noString);
  return v == noString ? std::nullopt : std::optional<Value>(v);
}

// The rows sit on edges: 0 and the empty string must not be taken for absence, the int32_t limits
// and the smallest denormal must come back unchanged, and the strings carry non-ASCII bytes,
// control characters and an inner NUL. The explicit length 3 keeps the "b" after that NUL. Floats
// are listed in short form, so 0.1f shows as 0.1 and not as the digits of its widened double.
const std::vector<PrefCase> CASES = {
    {"Coins", int32_t{0}, "int", "0"},
    {"LevelIndex", int32_t{-17}, "int", "-17"},
    {"Max", std::numeric_limits<int32_t>::max(), "int", "2147483647"},
    {"Min", std::numeric_limits<int32_t>::min(), "int", "-2147483648"},
    {"Volume", 0.1f, "float", "0.1"},
    {"Huge", -3.5e30f, "float", "-3.5e+30"},
    {"Tiny", std::numeric_limits<float>::denorm_min(), "float", "1e-45"},
    {"Empty", std::string(), "string", ""},
    {"Name", std::string("h\xC3\xA9llo\tworld\n"), "string", "h\xC3\xA9llo\tworld\n"},
    {"WithNul", std::string("a\0b", 3), "string", std::string("a\0b", 3)},
    {"k\xC3\xA9y with spaces", std::string("x"), "string", "x"},
};

// Named after the key: "LevelIndex", "k_y_with_spaces".
std::string KeyName(const testing::TestParamInfo<PrefCase>& info) {
  // GoogleTest takes only letters, digits and underscores in a generated name, so a key with
  // spaces cannot be used as it is.
  return testing_support::IdentifierOf(info.param.key);
}

class PrefStoreValueTest : public testing::TestWithParam<PrefCase> {
 protected:
  // Must stay above `file_`, which is built from it, because members are initialized in
  // declaration order.
  TempDir dir_;
  // Nothing in the fixture creates the `prefs` folder, so the first store opened on this path has
  // to.
  std::filesystem::path file_ = dir_ / "prefs" / "prefs.sqlite3";
};

TEST_P(PrefStoreValueTest, ValueSurvivesCloseAndReopen) {
  {
    // The inner scope destroys this store before the next one opens the file, so the value read
    // below comes from disk and not from memory.
    host::SqlitePrefStore store(file_);
    Write(store, GetParam());
  }
  host::SqlitePrefStore store(file_);
  // An empty optional never equals a plain value, so this fails for a lost value as well as for a
  // changed one.
  EXPECT_EQ(Read(store, GetParam().key, GetParam().value), GetParam().value);
  EXPECT_TRUE(store.HasKey(GetParam().key));
  const auto entries = store.List();
  // ASSERT rather than EXPECT, since entries[0] on an empty list would be undefined behaviour.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, GetParam().key);
  EXPECT_EQ(entries[0].kind, GetParam().kind);
  EXPECT_EQ(entries[0].value, GetParam().text);
}

TEST_P(PrefStoreValueTest, ReadWithAnotherKindIsAbsent) {
  host::SqlitePrefStore store(file_);
  Write(store, GetParam());
  // The values only select getters. For "Coins", an int at index 0, the loop skips index 0 and
  // reads the key as a float (1) and as a string (2).
  for (const Value& other : {Value(int32_t{0}), Value(0.0f), Value(std::string())}) {
    if (other.index() == GetParam().value.index()) continue;
    EXPECT_EQ(Read(store, GetParam().key, other), std::nullopt) << "read as kind " << other.index();
  }
  // The reads as other kinds must not have converted or removed what was stored.
  EXPECT_EQ(Read(store, GetParam().key, GetParam().value), GetParam().value);
}

// The process is killed (SIGKILL: no destructor, no close, no checkpoint) right after the setter
// returned; the value is there when the store is opened again.
TEST_P(PrefStoreValueTest, ValueSurvivesKillRightAfterTheSetterReturned) {
  // The child reports over this pipe once its setters have returned. Without it the parent could
  // kill the child before anything was written.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    char answer = '0';
    // Everything is caught here because an exception leaving the block would unwind into the test
    // runner inside the forked copy, which would then carry on as a second test process.
    try {
      host::SqlitePrefStore store(file_);
      store.SetInt("Before", 1);  // an earlier write, so the log holds more than one commit
      Write(store, GetParam());
      answer = '1';
    } catch (...) {
    }
    if (write(ready[1], &answer, 1) != 1) _exit(3);
    for (;;) pause();  // killed here, the store still open
  }
  // The parent gives up its copy of the write end. While it stayed open, a child that died early
  // would leave the read below waiting for ever instead of returning 0.
  close(ready[1]);
  char answer = 0;
  const ssize_t got = read(ready[0], &answer, 1);
  // The kill and the wait come before the checks on `got` and `answer`, because a failing ASSERT
  // returns at once and would leave the child paused for good.
  kill(child, SIGKILL);
  close(ready[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(got, 1);
  ASSERT_EQ(answer, '1') << "the child could not write";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  // Opened only after waitpid has confirmed the child's end, so no other process holds a lock on
  // the file.
  host::SqlitePrefStore store(file_);
  EXPECT_EQ(Read(store, GetParam().key, GetParam().value), GetParam().value);
  EXPECT_EQ(store.GetInt("Before"), 1);
}

// Eleven rows run through three test bodies, which makes 33 tests.
INSTANTIATE_TEST_SUITE_P(Kinds, PrefStoreValueTest, testing::ValuesIn(CASES), KeyName);

class PrefStoreTest : public testing::Test {
 protected:
  TempDir dir_;
  // Two folder levels are missing here, so opening has to create nested folders. The upper one,
  // `data`, also serves as the data directory in the failure count test.
  std::filesystem::path file_ = dir_ / "data" / "prefs" / "prefs.sqlite3";
};

TEST_F(PrefStoreTest, MissingKeysGiveTheirDefaults) {
  host::SqlitePrefStore store(file_);
  EXPECT_EQ(store.GetInt("none"), 0);
  EXPECT_EQ(store.GetInt("none", 7), 7);
  EXPECT_EQ(store.GetFloat("none", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("none", "d"), "d");
  EXPECT_FALSE(store.HasKey("none"));
  EXPECT_FALSE(store.Entry("none").has_value());
}

TEST_F(PrefStoreTest, WritingAnotherKindReplacesTheValue) {
  host::SqlitePrefStore store(file_);
  store.SetInt("Key", 5);
  store.SetString("Key", "five");
  // A key holds one value of one kind: once the string is written the int getter falls back to -1
  // and does not find the old 5.
  EXPECT_EQ(store.GetInt("Key", -1), -1);
  EXPECT_EQ(store.GetString("Key"), "five");
  store.SetFloat("Key", 5.5f);
  EXPECT_EQ(store.GetString("Key", "gone"), "gone");
  EXPECT_EQ(store.GetFloat("Key"), 5.5f);
  // Three writes of three kinds leave one entry, so the kinds share one set of keys.
  ASSERT_EQ(store.List().size(), 1u);
  EXPECT_EQ(store.Entry("Key")->kind, "float");
}

TEST_F(PrefStoreTest, DeleteKeyAndDeleteAll) {
  host::SqlitePrefStore store(file_);
  store.SetInt("a", 1);
  store.SetFloat("b", 2.0f);
  store.SetString("c", "3");
  store.DeleteKey("b");
  // Deleting a key that was never stored must neither throw nor disturb "a" and "c".
  store.DeleteKey("never-there");
  EXPECT_TRUE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetFloat("b", -1.0f), -1.0f);
  EXPECT_TRUE(store.HasKey("c"));
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_TRUE(store.List().empty());
  store.SetInt("a", 9);  // still usable
  store.Flush();
  EXPECT_EQ(store.GetInt("a"), 9);
}

TEST_F(PrefStoreTest, ListIsSortedByKey) {
  host::SqlitePrefStore store(file_);
  store.SetString("b", "x");
  store.SetInt("a2", 2);
  store.SetFloat("C", 1.25f);
  store.SetInt("a10", 10);
  const auto entries = store.List();
  std::vector<std::string> lines;
  for (const auto& e : entries) lines.push_back(e.key + "|" + e.kind + "|" + e.value);
  // The order is by byte value, neither natural nor case-blind: 'C' (0x43) sorts before 'a'
  // (0x61), and "a10" before "a2" because '1' is less than '2'.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"C|float|1.25", "a10|int|10", "a2|int|2", "b|string|x"}));
}

TEST_F(PrefStoreTest, CreatesItsFolderPrivate) {
  host::SqlitePrefStore store(file_);
  store.SetInt("a", 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(file_));
  // The `struct` keyword is needed because `stat` also names the function called below.
  struct stat info {};
  ASSERT_EQ(stat(file_.parent_path().c_str(), &info), 0);
  // The mask drops the file type bits. A folder made with default permissions under the common
  // umask 022 would show 0755 here, so the store has to ask for owner-only access itself.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(PrefStoreTest, FailedWriteIsLoggedAndKeepsTheOldValue) {
  host::SqlitePrefStore store(file_);
  store.SetFloat("Speed", 2.0f);
  std::vector<host::LogMessage> errors;
  auto& stream = host::Log::MessageReceived();
  const auto subscription = stream.Add([&](const host::LogMessage& m) {
    if (m.level == host::LogLevel::Error) errors.push_back(m);
  });
  store.SetFloat("Speed", std::nanf(""));  // NaN cannot be stored
  // The callback holds `errors` by reference and the stream is not owned by this test, so it is
  // removed before the locals go away and before an ASSERT can return early.
  stream.Remove(subscription);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find("\"Speed\""), std::string::npos) << errors[0].text;
  EXPECT_NE(errors[0].text.find(file_.string()), std::string::npos) << errors[0].text;
  // The failed setter reports through the log instead of throwing, and the earlier 2.0 is still
  // readable.
  EXPECT_EQ(store.GetFloat("Speed"), 2.0f);
}

// What a tool reads to tell whether its work was done: every operation the store could not do
// counts once, and one that worked counts nothing.
TEST_F(PrefStoreTest, FailuresCountTheOperationsTheStoreCouldNotDo) {
  {
    host::SqlitePrefStore store(file_);
    store.SetInt("Coins", 5);
    store.SetFloat("Speed", std::nanf(""));  // NaN cannot be stored
    EXPECT_EQ(store.Failures(), 1u);
  }
  // The helper takes the data directory, which is two levels above the file: `data`, not
  // `data/prefs`.
  const std::filesystem::path dataDir = file_.parent_path().parent_path();
  testing_support::MakeDamagedStore(dataDir, testing_support::StoreDamage::ReadOnlyFormat);
  {
    // The count belongs to the store object and not to the file, so this one starts at 0 although
    // the previous one ended at 1.
    host::SqlitePrefStore store(file_);
    EXPECT_EQ(store.GetInt("Coins"), 5);
    EXPECT_TRUE(store.HasKey("Coins"));
    EXPECT_EQ(store.Failures(), 0u) << "reads of a read-only store work";
    store.SetInt("Coins", 6);
    store.DeleteKey("Coins");
    store.DeleteAll();
    // One each for the set, the delete and the delete-all; the successful reads before them added
    // nothing.
    EXPECT_EQ(store.Failures(), 3u);
    EXPECT_EQ(store.GetInt("Coins"), 5);
  }
  testing_support::MakeDamagedStore(dir_ / "corrupt", testing_support::StoreDamage::CorruptTable);
  host::SqlitePrefStore store(dir_ / "corrupt" / "prefs" / "prefs.sqlite3");
  // On the corrupt table each of the three reads gives its empty answer instead of throwing, and
  // each adds one to the count.
  EXPECT_EQ(store.GetInt("Coins", -1), -1);
  EXPECT_FALSE(store.Entry("Coins").has_value());
  EXPECT_TRUE(store.List().empty());
  EXPECT_EQ(store.Failures(), 3u);
}

struct OpenFailure {
  const char* name;
  const char* expected;  // part of the message besides the path
  // Puts the obstacle on disk before the store is built. As a plain function pointer it accepts
  // only lambdas that capture nothing.
  void (*prepare)(const std::filesystem::path& file);
};

class PrefStoreOpenTest : public testing::TestWithParam<OpenFailure> {
 protected:
  TempDir dir_;
};

TEST_P(PrefStoreOpenTest, ThrowsNamingTheFile) {
  const auto file = dir_ / "prefs" / "prefs.sqlite3";
  GetParam().prepare(file);
  try {
    host::SqlitePrefStore store(file);
    // Reached only if the constructor did not throw. An exception of another type passes the
    // handler below, and GoogleTest reports it as a failure.
    FAIL() << "opened";
  } catch (const host::Error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, PrefStoreOpenTest,
                         testing::Values(OpenFailure{"NotADatabase", "file is not a database",
                                                     [](const std::filesystem::path& file) {
                                                       // An ofstream creates no folders, so without this
                                                       // step the file would silently not be written.
                                                       std::filesystem::create_directories(
                                                           file.parent_path());
                                                       // The temporary stream closes at the end of the
                                                       // statement, so all 8192 bytes are on disk before
                                                       // the store opens the file. They do not begin with
                                                       // the header SQLite looks for.
                                                       std::ofstream(file)
                                                           << std::string(8192, 'x');
                                                     }},
                                         OpenFailure{"FolderIsAFile", "cannot create",
                                                     [](const std::filesystem::path& file) {
                                                       // A regular file takes the place of the `prefs`
                                                       // folder, so the folder cannot be made.
                                                       std::ofstream(file.parent_path())
                                                           << "in the way";
                                                     }},
                                         OpenFailure{"FileIsAFolder", "unable to open",
                                                     [](const std::filesystem::path& file) {
                                                       // The whole path becomes folders, including the last
                                                       // part that should be the database file.
                                                       std::filesystem::create_directories(file);
                                                     }}),
                         [](const testing::TestParamInfo<OpenFailure>& p) { return p.param.name; });

// The static facade reaches the running engine's store, kept in DATA/prefs/prefs.sqlite3.
TEST(PrefsTest, FacadeWritesTheEngineStore) {
  TempDir dir;
  {
    host::EngineConfig config;
    config.dataDir = dir.Path();
    // The facade calls need a running engine, so they stay in this scope. Leaving it shuts the
    // engine down before the file is opened directly.
    host::Engine engine(config, host::HeadlessBackends());
    host::Prefs::SetInt("Coins", 120);
    host::Prefs::SetFloat("Volume", 0.5f);
    host::Prefs::SetString("Name", "plum");
    host::Prefs::DeleteKey("Volume");
    host::Prefs::Flush();
    EXPECT_EQ(host::Prefs::GetInt("Coins"), 120);
    EXPECT_FALSE(host::Prefs::HasKey("Volume"));
  }
  // Reading the file without the facade shows that the values reached this path and did not merely
  // stay in the engine's memory.
  host::SqlitePrefStore store(dir / "prefs" / "prefs.sqlite3");
  EXPECT_EQ(store.GetInt("Coins"), 120);
  EXPECT_EQ(store.GetString("Name"), "plum");
  EXPECT_FALSE(store.HasKey("Volume"));
}

}  // namespace
