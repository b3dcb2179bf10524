// The report cache over the real data directory: its order, its keys and what it makes of
// files it cannot use.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Files.h"
#include "logs/LogsFixture.h"
#include "services/logs/CachedLogs.h"
#include "services/logs/ErrorLogInfo.h"
#include "support/EngineFixture.h"

namespace {

using Brindle::ErrorLogInfo;
using Cache = Brindle::CachedLogs<int64_t, ErrorLogInfo>;

// Each case leaves its files in the Errors folder before it builds the cache over that folder,
// then checks what the cache hands back. A report's key is also its file name, so key 500 lives in
// 500.log. Peek leaves a report queued, while Dequeue returns it and removes its file, which is
// why Drain also empties the folder.
class CachedLogsTest : public testing_support::EngineTest {
 protected:
  std::filesystem::path Errors() const { return dataDir.Path() / "Errors"; }
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(host::Files::CreateDirectories(Errors()));
    ASSERT_TRUE(host::Files::WriteAtomic(Errors() / name, text));
  }
  void WriteReport(int64_t key) {
    testing_support::LeaveCachedReport(Errors(), ErrorLogInfo{.ID = key});
  }
  // Dequeue returns an empty optional once nothing is queued, which ends the loop. An unreadable
  // file at the front would end it early too.
  static std::vector<int64_t> Drain(Cache& cache) {
    std::vector<int64_t> keys;
    while (const auto report = cache.Dequeue()) keys.push_back(report->ID);
    return keys;
  }
};

TEST_F(CachedLogsTest, QueuesEarlierRunsReportsByKeyOldestFirst) {
  // Neither the order of writing nor the order of the names' text is the order of the keys.
  for (int64_t key : {300, 5, 41, 1000, 7}) WriteReport(key);
  Cache cache("ErrorLog", "Errors");
  EXPECT_EQ(Drain(cache), (std::vector<int64_t>{5, 7, 41, 300, 1000}));
  EXPECT_TRUE(host::Files::ListDirectory(Errors()).empty());
}

TEST_F(CachedLogsTest, ATakenOrOlderKeyGetsTheNextFreeOne) {
  WriteReport(500);
  Cache cache("ErrorLog", "Errors");
  ASSERT_TRUE(cache.Enqueue(ErrorLogInfo{.ID = 500, .Description = "taken"}));
  // Keys only go up: 500 is on disk, so the first report moves to 501, and 200 lies behind that
  // and becomes 502. 900 is free and kept, and its repeat becomes 901.
  ASSERT_TRUE(cache.Enqueue(ErrorLogInfo{.ID = 200, .Description = "behind the clock"}));
  ASSERT_TRUE(cache.Enqueue(ErrorLogInfo{.ID = 900, .Description = "ahead"}));
  ASSERT_TRUE(cache.Enqueue(ErrorLogInfo{.ID = 900, .Description = "same tick"}));
  std::vector<std::string> descriptions;
  std::vector<int64_t> keys;
  while (const auto report = cache.Dequeue()) {
    keys.push_back(report->ID);
    descriptions.push_back(report->Description);
  }
  EXPECT_EQ(keys, (std::vector<int64_t>{500, 501, 502, 900, 901}));
  EXPECT_EQ(descriptions,
            (std::vector<std::string>{"", "taken", "behind the clock", "ahead", "same tick"}));
}

TEST_F(CachedLogsTest, AFileThatDoesNotParseIsSkippedAndKept) {
  Write("10.log", "{\"ID\": 10, \"Descr");
  WriteReport(20);
  Cache cache("ErrorLog", "Errors");
  // This first Peek meets 10.log, drops it from the queue and returns nothing. The order of the
  // checks matters, since only the next Peek reaches report 20.
  EXPECT_FALSE(cache.Peek().has_value());
  EXPECT_EQ(cache.Count(), 1u);
  ASSERT_TRUE(cache.Peek().has_value());
  EXPECT_EQ(cache.Peek()->ID, 20);
  EXPECT_TRUE(host::Files::Exists(Errors() / "10.log"));
  EXPECT_NE(logs.Find(host::LogLevel::Warning, "10.log"), nullptr) << "the warning names the file";
}

TEST_F(CachedLogsTest, OnlyReportFilesAreQueued) {
  WriteReport(30);
  // A writer killed mid-write leaves its temporary; other names are not reports either.
  Write("31.log.tmp-4242-1", "{\"ID\": 31");
  Write("32.log.part", "{\"ID\": 32");
  Write("notes.txt", "hello");
  // The extension is right here, but the name before it is not a number and so gives no key.
  Write("x.log", "{}");
  Cache cache("ErrorLog", "Errors");
  EXPECT_EQ(Drain(cache), (std::vector<int64_t>{30}));
}

}  // namespace
