/*
 * Saves objects and text under the data directory, loads them back and checks what is left on
 * disk. An object passes through its to_json into JSON text and returns as a generic JSON value; a
 * failed load gives nothing and logs an error. The last argument of the save calls asks for an
 * atomic replacement. The asynchronous calls deliver their results while frames run, so those
 * tests must keep the engine going. The kill test needs no engine and works on a directory of its
 * own.
 */
#include "services/SavefileManager.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ServicesFixture.h"
#include "host/Files.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Plumvale::SavefileManager;

struct SessionRecord {
  int32_t SessionCount = 0;
  bool FirstLaunch = true;
};
// Found by argument-dependent lookup when a record is turned into JSON. The keys keep this order,
// and the exact text compared in the first test depends on it.
void to_json(host::Json& j, const SessionRecord& r) {
  j = host::Json{{"SessionCount", r.SessionCount}, {"FirstLaunch", r.FirstLaunch}};
}

class SavefileManagerTest : public testing_support::ServicesTest {};

TEST_F(SavefileManagerTest, AnObjectIsSavedAsJsonAndLoadedAsAGenericValue) {
  ASSERT_TRUE(SavefileManager::SaveObject(SessionRecord{4, false}, "session", "", true));
  const std::optional<host::Json> loaded = SavefileManager::LoadObject("session", "");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->dump(), R"({"SessionCount":4,"FirstLaunch":false})");
}

TEST_F(SavefileManagerTest, AFolderIsCreatedForTheFile) {
  ASSERT_TRUE(SavefileManager::SaveObject(SessionRecord{}, "a.json", "saves", false));
  EXPECT_TRUE(fs::is_regular_file(dataDir.Path() / "saves" / "a.json"));
  // An empty file name yields the data directory itself, and the folder argument has no effect.
  EXPECT_EQ(SavefileManager::FilePath("", "saves"), dataDir.Path());
}

TEST_F(SavefileManagerTest, LoadingAMissingFileGivesNothingAndSaysWhy) {
  EXPECT_EQ(SavefileManager::LoadObject("missing", ""), std::nullopt);
  EXPECT_NE(logs.Find(host::LogLevel::Error, "Loading File Failed: "), nullptr);
}

TEST_F(SavefileManagerTest, LoadingMalformedJsonGivesNothing) {
  // Written as raw text because saving an object would produce well-formed JSON. The text stops
  // after the colon, where a value has to follow.
  ASSERT_TRUE(host::Files::WriteAtomic(dataDir.Path() / "bad", "{\"a\":"));
  EXPECT_EQ(SavefileManager::LoadObject("bad", ""), std::nullopt);
  EXPECT_NE(logs.Find(host::LogLevel::Error, "Loading File Failed: "), nullptr);
}

TEST_F(SavefileManagerTest, AnAtomicSaveOverAnExistingFileReplacesItAndLeavesNoTemporary) {
  ASSERT_TRUE(SavefileManager::SaveObject(SessionRecord{1, true}, "session", "", true));
  ASSERT_TRUE(SavefileManager::SaveObject(SessionRecord{2, false}, "session", "", true));
  EXPECT_EQ(SavefileManager::LoadObject("session", "")->at("SessionCount"), 2);
  // The listing holds just the target, so the temporary file of the atomic write is gone too.
  EXPECT_EQ(host::Files::ListDirectory(dataDir.Path(), host::Files::Entries::Files),
            (std::vector<std::string>{"session"}));
}

TEST_F(SavefileManagerTest, AFailedSaveReturnsFalseAndSaysWhy) {
  // A folder with something in it cannot be replaced by a file. Unlike missing permissions, this
  // obstacle also holds when the tests run as root.
  fs::create_directories(dataDir.Path() / "taken" / "inside");
  EXPECT_FALSE(SavefileManager::SaveText("x", dataDir.Path() / "taken", true));
  EXPECT_NE(logs.Find(host::LogLevel::Error, "Saving Failed: "), nullptr);
}

TEST_F(SavefileManagerTest, TheAsynchronousPairCompletesOnTheMainThread) {
  // Empty means not yet completed, which a plain bool could not tell from a save that completed
  // with false.
  std::optional<bool> saved;
  SavefileManager::SaveObjectAsync(SessionRecord{9, false}, "async", "later", true)
      ->OnSuccess([&](Brindle::IFuture<bool>& f) { saved = f.Value(); });
  ASSERT_TRUE(FramesUntil([&] { return saved.has_value(); }));
  EXPECT_TRUE(*saved);
  std::optional<host::Json> loaded;
  // A failed load also delivers an empty value, so waiting for `loaded` to fill could not tell
  // failure from no answer yet.
  bool delivered = false;
  SavefileManager::LoadObjectAsync("async", "later")
      ->OnSuccess([&](Brindle::IFuture<std::optional<host::Json>>& f) {
        loaded = f.Value();
        delivered = true;
      });
  ASSERT_TRUE(FramesUntil([&] { return delivered; }));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->at("SessionCount"), 9);
}

// Files directly in the data directory go, whether saved atomically or not. Folders stay with
// their contents, including the prefs folder.
TEST_F(SavefileManagerTest, ClearingDeletesTheTopLevelFilesOnly) {
  ASSERT_TRUE(SavefileManager::SaveObject(SessionRecord{}, "one", "", true));
  ASSERT_TRUE(SavefileManager::SaveObject(SessionRecord{}, "two", "", false));
  ASSERT_TRUE(SavefileManager::SaveObject(SessionRecord{}, "kept", "folder", true));
  EXPECT_TRUE(SavefileManager::ClearAllSaveFiles());
  EXPECT_TRUE(host::Files::ListDirectory(dataDir.Path(), host::Files::Entries::Files).empty());
  EXPECT_TRUE(fs::is_regular_file(dataDir.Path() / "folder" / "kept"));
  EXPECT_TRUE(fs::is_directory(dataDir.Path() / "prefs"));
}

// A child process saves two large contents in turn until it is killed at a random moment;
// whenever that is, the file holds one whole content: the old one or a new one, never a mix.
TEST(SavefileKillTest, AnAtomicSaveKilledAtAnyMomentLeavesTheOldOrTheNewContent) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "analytics";
  const std::string old = "{\"old\":true}";
  // The contents differ in both letter and length, so a mixed or cut-off file equals none of the
  // accepted three. Their size makes it likelier that a kill lands in the middle of a write.
  const std::string first(300'000, 'a');
  const std::string second(200'000, 'b');
  ASSERT_TRUE(SavefileManager::SaveText(old, file, true));
  // The fixed seed repeats the same delays on each run, though the scheduler still varies where
  // the kill lands.
  std::mt19937 moments(2038);
  for (int round = 0; round < 24; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not leave this loop, or it would carry on as a second copy of the test
    // program. The signal is what ends it.
    if (child == 0) {
      for (uint64_t i = 0;; ++i) SavefileManager::SaveText(i % 2 == 0 ? first : second, file, true);
    }
    // Waits 0 to 3999 microseconds. A very short wait can kill the child before its first save
    // completes, which is why the old content is accepted; the file is not reset between rounds.
    std::this_thread::sleep_for(std::chrono::microseconds(moments() % 4000));
    ::kill(child, SIGKILL);
    // Waiting for the child to be gone ensures that nothing writes to the file while it is read
    // below.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::optional<std::string> content = host::Files::ReadText(file);
    ASSERT_TRUE(content);
    EXPECT_TRUE(*content == old || *content == first || *content == second)
        << "round " << round << ": a torn file of " << content->size() << " bytes";
  }
}

}  // namespace
