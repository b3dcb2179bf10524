/*
 * Checks file helpers and folder resolution against the real file system, mostly inside a TempDir
 * made by the test. One group writes, reads, lists and removes files through host::Files and looks
 * at what is left in the folder afterwards. The other sets environment variables, asks which data
 * or content folder wins among flag, variables and fallback, and checks the permissions of the
 * data folder that gets created.
 */
#include "host/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/DataDir.h"
#include "host/Errors.h"
#include "host/Log.h"
#include "support/Environment.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;
namespace fs = std::filesystem;

// Returns the permission bits together with the set-id and sticky bits. The failure value 0xFFFF
// has bits outside 07777, so a path that can't be examined never equals an expected mode.
unsigned PermissionsOf(const fs::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 0xFFFF;
  return info.st_mode & 07777;
}

TEST(FilesTest, WriteAtomicReplacesAndLeavesNoTemporary) {
  TempDir dir;
  const auto file = dir / "38522e049f";
  ASSERT_TRUE(host::Files::WriteAtomic(file, "{\"SessionCount\":1}"));
  EXPECT_EQ(host::Files::ReadText(file), "{\"SessionCount\":1}");
  // The length is given because the first byte is zero, which would otherwise end the string at
  // once and leave nothing to test.
  const std::string binary("\x00\xFF\n\r\x7F", 5);
  ASSERT_TRUE(host::Files::WriteAtomic(file, binary));
  EXPECT_EQ(host::Files::ReadText(file), binary);
  // Writing nothing must leave an empty file, which reads as "" and not as the nullopt of a
  // missing one.
  ASSERT_TRUE(host::Files::WriteAtomic(file, ""));
  EXPECT_EQ(host::Files::ReadText(file), "");
  EXPECT_EQ(host::Files::ListDirectory(dir.Path()), std::vector<std::string>{"38522e049f"});
}

// The id of a process that has ended (and been reaped), so no process runs under it now.
pid_t EndedProcess() {
  // The child leaves through _exit so that it doesn't run the exit handlers or flush the buffers
  // it inherited from the test process. Without waitpid it would stay a zombie, whose id still
  // counts as in use.
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

// A writer killed between creating its temporary and renaming it leaves FILE.tmp-PID-N behind;
// the next write of FILE removes it, and leaves alone what a live writer may still be writing
// and what is not a temporary of FILE.
TEST(FilesTest, WriteAtomicRemovesTheTemporariesOfWritersThatWereKilled) {
  TempDir dir;
  const std::string dead = std::to_string(EndedProcess());
  // The parent process is running and is not this one, so it covers another live writer, apart
  // from the getpid() entry below.
  const std::string live = std::to_string(getppid());
  const std::vector<std::string> left = {
      "Levels.json.tmp-" + dead + "-0",
      "Levels.json.tmp-" + dead + "-17",
  };
  const std::vector<std::string> kept = {
      "Levels.json.tmp-" + live + "-0",                      // its writer still runs
      "Levels.json.tmp-" + std::to_string(getpid()) + "-9",  // one of this process's threads
      "Other.json.tmp-" + dead + "-0",                       // another file's
      "Levels.json.tmp-" + dead,                             // not a name the writer makes
      "Levels.json.tmp-x-0",
      "Levels.json.bak",
  };
  // Every file gets the same cut-off JSON, so only the names can tell the removed from the kept.
  for (const auto& names : {left, kept}) {
    for (const std::string& name : names) std::ofstream(dir / name) << "{\"Levels\": [";
  }
  ASSERT_TRUE(host::Files::WriteAtomic(dir / "Levels.json", "{}"));
  // ListDirectory returns sorted names, so the expected list is sorted as well once the written
  // file has joined it.
  std::vector<std::string> expected = kept;
  expected.push_back("Levels.json");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(host::Files::ListDirectory(dir.Path()), expected);
  EXPECT_EQ(host::Files::ReadText(dir / "Levels.json"), "{}");
}

TEST(FilesTest, WriteAtomicIntoAMissingFolderFailsAndLogs) {
  TempDir dir;
  const auto file = dir / "missing" / "save.json";
  std::vector<std::string> errors;
  auto& stream = host::Log::MessageReceived();
  const auto subscription = stream.Add([&](const host::LogMessage& m) {
    // Other levels are passed over, so extra messages of lower severity don't disturb the count of
    // one.
    if (m.level == host::LogLevel::Error) errors.push_back(m.text);
  });
  EXPECT_FALSE(host::Files::WriteAtomic(file, "x"));
  // The handler refers to the local vector while the stream belongs to the log, so it has to come
  // off before the vector is destroyed.
  stream.Remove(subscription);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
  EXPECT_FALSE(host::Files::Exists(file));
  // The failed write neither created the missing folder nor left a temporary beside it.
  EXPECT_TRUE(host::Files::ListDirectory(dir.Path()).empty());
}

TEST(FilesTest, ListDirectoryIsSortedAndFiltered) {
  TempDir dir;
  for (const char* name : {"b", "a.json", "C", "a"}) std::ofstream(dir / name) << name;
  ASSERT_TRUE(host::Files::CreateDirectories(dir / "sub" / "deeper"));
  using E = host::Files::Entries;
  // The order is by byte value: "C" comes before "a", and "a" before the longer "a.json". "deeper"
  // is absent because only direct entries are listed.
  EXPECT_EQ(host::Files::ListDirectory(dir.Path()),
            (std::vector<std::string>{"C", "a", "a.json", "b", "sub"}));
  EXPECT_EQ(host::Files::ListDirectory(dir.Path(), E::Files),
            (std::vector<std::string>{"C", "a", "a.json", "b"}));
  EXPECT_EQ(host::Files::ListDirectory(dir.Path(), E::Directories),
            std::vector<std::string>{"sub"});
  EXPECT_TRUE(host::Files::ListDirectory(dir / "nowhere").empty());
}

TEST(FilesTest, ReadExistsAndRemove) {
  TempDir dir;
  const auto file = dir / "a.txt";
  EXPECT_EQ(host::Files::ReadText(file), std::nullopt);
  EXPECT_FALSE(host::Files::Exists(file));
  std::ofstream(file) << "text";
  EXPECT_TRUE(host::Files::Exists(file));
  EXPECT_FALSE(host::Files::IsDirectory(file));
  EXPECT_TRUE(host::Files::IsDirectory(dir.Path()));
  EXPECT_TRUE(host::Files::Remove(file));
  EXPECT_FALSE(host::Files::Exists(file));
  EXPECT_TRUE(host::Files::Remove(file));  // already gone
  EXPECT_TRUE(host::Files::CreateDirectories(dir / "x" / "y"));
  EXPECT_TRUE(host::Files::CreateDirectories(dir / "x" / "y"));  // already there
  EXPECT_TRUE(host::Files::IsDirectory(dir / "x" / "y"));
  std::ofstream(dir / "blocker") << "";
  // A regular file can't be a parent folder, and the failure comes back as false.
  EXPECT_FALSE(host::Files::CreateDirectories(dir / "blocker" / "sub"));
}

using testing_support::Environment;

// Names relative to the test's temporary folder; "" leaves a variable empty, nothing unsets it.
struct DataDirCase {
  const char* name;
  std::optional<std::string> flag;
  std::optional<std::string> dataDirVariable;  // PLUMVALE_DATA_DIR
  std::optional<std::string> xdgDataHome;      // XDG_DATA_HOME
  std::string expected;
};

class DataDirTest : public testing::TestWithParam<DataDirCase> {
 protected:
  TempDir dir_;
  Environment environment_;
  // Puts a name under the temporary folder but passes empty and dot-led names through, since those
  // cases need an empty and a relative value. "xdg" gains the folder in front, while "./xdg" stays
  // as it is.
  std::string Absolute(const std::optional<std::string>& name) const {
    if (!name || name->empty() || name->front() == '.') return name.value_or("");
    return (dir_ / *name).string();
  }
};

TEST_P(DataDirTest, FlagThenVariableThenXdgThenHome) {
  const auto& c = GetParam();
  // HOME points into the temporary folder too, so the fallback cases don't create anything in the
  // user's real home.
  environment_.Set("HOME", (dir_ / "home").string());
  // Absolute turns a missing name into "", so presence is checked first to keep an unset variable
  // apart from an empty one.
  environment_.Set("PLUMVALE_DATA_DIR",
                   c.dataDirVariable ? std::optional(Absolute(c.dataDirVariable)) : std::nullopt);
  environment_.Set("XDG_DATA_HOME",
                   c.xdgDataHome ? std::optional(Absolute(c.xdgDataHome)) : std::nullopt);
  const auto flag = c.flag ? std::optional<fs::path>(Absolute(c.flag)) : std::nullopt;

  const fs::path resolved = host::ResolveDataDir(flag);
  EXPECT_EQ(resolved, dir_ / c.expected);

  host::EnsurePrivateDirectory(resolved);
  EXPECT_TRUE(fs::is_directory(resolved));
  EXPECT_EQ(PermissionsOf(resolved), 0700u);
}

// The first four rows drop the winning source one at a time. A flag or PLUMVALE_DATA_DIR is used
// as given, while the XDG and HOME answers gain a plumvale folder of their own.
INSTANTIATE_TEST_SUITE_P(
    Order, DataDirTest,
    testing::Values(DataDirCase{"FlagFirst", "flag", "variable", "xdg", "flag"},
                    DataDirCase{"ThenVariable", std::nullopt, "variable", "xdg", "variable"},
                    DataDirCase{"ThenXdg", std::nullopt, std::nullopt, "xdg", "xdg/plumvale"},
                    DataDirCase{"ThenHome", std::nullopt, std::nullopt, std::nullopt,
                                "home/.local/share/plumvale"},
                    DataDirCase{"EmptyVariablesCountAsUnset", std::nullopt, "", "",
                                "home/.local/share/plumvale"},
                    DataDirCase{"RelativeXdgIsIgnored", std::nullopt, std::nullopt, "./xdg",
                                "home/.local/share/plumvale"}),
    [](const testing::TestParamInfo<DataDirCase>& p) { return p.param.name; });

TEST(PrivateDirectoryTest, IsPrivateWhateverTheUmaskAndKeepsAnExistingFolder) {
  TempDir dir;
  // With a mask of 0 nothing is filtered out, so the 0700 below must come from the function
  // itself. The mask belongs to the whole process and is put back right after the call.
  const mode_t previous = umask(0);
  host::EnsurePrivateDirectory(dir / "a" / "b" / "data");
  umask(previous);
  EXPECT_EQ(PermissionsOf(dir / "a" / "b" / "data"), 0700u);
  EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));

  fs::create_directory(dir / "shared");
  // Setting the mode after creation bypasses the umask, so the folder has exactly 0750 and any
  // tightening to 0700 would show.
  fs::permissions(dir / "shared", fs::perms(0750), fs::perm_options::replace);
  host::EnsurePrivateDirectory(dir / "shared");
  EXPECT_EQ(PermissionsOf(dir / "shared"), 0750u);
}

TEST(PrivateDirectoryTest, AFileInTheWayThrowsNamingThePath) {
  TempDir dir;
  std::ofstream(dir / "data") << "";
  try {
    host::EnsurePrivateDirectory(dir / "data");
    // Reached only when nothing was thrown, which would otherwise let the test pass without
    // checking anything.
    FAIL() << "created";
  } catch (const host::Error& e) {
    EXPECT_NE(std::string(e.what()).find((dir / "data").string()), std::string::npos) << e.what();
  }
}

TEST(ContentDirTest, FlagThenVariableThenTheBuiltInFolder) {
  Environment environment;
  // The test creates neither of these folders; the answers are compared purely as paths.
  environment.Set("PLUMVALE_CONTENT_DIR", "/from/variable");
  EXPECT_EQ(host::ResolveContentDir(fs::path("/from/flag")), fs::path("/from/flag"));
  EXPECT_EQ(host::ResolveContentDir(std::nullopt), fs::path("/from/variable"));
  environment.Set("PLUMVALE_CONTENT_DIR", std::nullopt);
  // The last fallback is a macro fixed when the test is built.
  EXPECT_EQ(host::ResolveContentDir(std::nullopt), fs::path(PLUMVALE_DEFAULT_CONTENT_DIR));
}

}  // namespace
