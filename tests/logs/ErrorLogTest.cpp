// The error log's once-per-version filter and its order of caching and marking, against the
// local data server.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/Files.h"
#include "logs/LogsFixture.h"
#include "services/ApplicationInfo.h"
#include "services/SystemInfoUtility.h"
#include "services/logs/ErrorCache.h"
#include "services/logs/ErrorLog.h"

namespace {

using Brindle::ErrorLog;

// Drives the error log through its static calls and compares what the local data server has
// stored. A description goes through the filter of those already reported, then into the cache,
// and is marked as reported only after that. The marks are kept on disk for each version, so
// Restart followed by StartFeatures shows what survives a run. StartFeatures has to come before
// any call that should be reported.
class ErrorLogTest : public testing_support::LogsTest {
 protected:
  // The server keeps its reports across Restart, so a later call returns those of earlier runs as
  // well, in the order they arrived.
  std::vector<std::string> SentDescriptions() {
    EXPECT_TRUE(SendAll());
    std::vector<std::string> descriptions;
    for (const host::Json& report : Stored("errors.jsonl")) {
      descriptions.push_back(report["errorDescription"]);
    }
    return descriptions;
  }
};

TEST_F(ErrorLogTest, ADescriptionIsReportedOncePerVersionAcrossRestarts) {
  // What an older version reported does not count for this one.
  const std::filesystem::path olderVersion =
      Cache("ErrorLogsCache") / ("older-than-" + Brindle::ApplicationInfo::Version());
  ASSERT_TRUE(host::Files::CreateDirectories(olderVersion.parent_path()));
  // Marks are kept in one file for each version, named after it. This one holds the same
  // description under another version's name, so it must not hold back the report below.
  ASSERT_TRUE(host::Files::WriteAtomic(olderVersion, "level failed\n"));
  StartFeatures();
  ErrorLog::LogError("level failed");
  ErrorLog::LogError("level failed");
  ErrorLog::LogError("two\nlines");
  EXPECT_EQ(SentDescriptions(), (std::vector<std::string>{"level failed", "two\nlines"}));

  Restart();
  StartFeatures();
  // These two were marked by the run before, so they add nothing to what the server has.
  ErrorLog::LogError("level failed");
  ErrorLog::LogError("two\nlines");
  ErrorLog::LogError("two");  // one line of an earlier description is a description of its own
  EXPECT_EQ(SentDescriptions(), (std::vector<std::string>{"level failed", "two\nlines", "two"}));
}

TEST_F(ErrorLogTest, TheReportCarriesTheCallersEntriesThenTheDevicesAndEscapedText) {
  StartFeatures();
  ErrorLog::LogError("<b>Ça</b> & co", ErrorLog::Info{{"level", "12"}, {"slot", "3"}});
  ASSERT_TRUE(SendAll());
  const std::vector<host::Json> stored = Stored("errors.jsonl");
  ASSERT_EQ(stored.size(), 1u);
  // Markup characters become named entities and a character outside ASCII its decimal code: Ç is
  // U+00C7, which is 199.
  EXPECT_EQ(stored[0]["errorDescription"], "&lt;b&gt;&#199;a&lt;/b&gt; &amp; co");
  // Every entry ends in "; ", the last one included. The version entry carries the version code, 0
  // here, after a space.
  EXPECT_EQ(stored[0]["additionalInfo"],
            "level=12; slot=3; udid=" + Brindle::ApplicationInfo::Udid() +
                "; version=" + Brindle::ApplicationInfo::Version() +
                " 0; os_version=" + Brindle::SystemInfoUtility::SystemVersion() + "; ");
  EXPECT_EQ(stored[0]["appName"], Brindle::ApplicationInfo::AppName());
  EXPECT_EQ(stored[0]["version"], Brindle::ApplicationInfo::Version());
}

TEST_F(ErrorLogTest, AnEmptyMessageReportsNothing) {
  StartFeatures();
  // An empty message drops the whole report, not just its message entry.
  ErrorLog::LogErrorMessage("nothing to say", "");
  ErrorLog::LogErrorMessage("something to say", "it broke");
  EXPECT_EQ(SentDescriptions(), (std::vector<std::string>{"something to say"}));
  // The message is put in as the first entry, ahead of the device's own.
  EXPECT_EQ(
      Stored("errors.jsonl")[0]["additionalInfo"].get<std::string>().rfind("message=it broke; ", 0),
      0u);
}

TEST_F(ErrorLogTest, NothingIsReportedBeforeInitOrWhileDisabled) {
  // No error log is running yet, so this call must pass without effect and must not be saved up
  // for the start.
  ErrorLog::LogError("before the start");
  StartFeatures();
  features.errorLog->SetLoggingEnabled(false);
  ErrorLog::LogError("while disabled");
  features.errorLog->SetLoggingEnabled(true);
  ErrorLog::LogError("after");
  EXPECT_EQ(SentDescriptions(), (std::vector<std::string>{"after"}));
}

// A report that could not be cached is not marked as reported: once the cache can be written
// again, the same description is reported.
TEST_F(ErrorLogTest, ADescriptionIsMarkedOnlyOnceItsReportIsCached) {
  StartFeatures();
  const std::filesystem::path errors = Cache("Errors");
  std::filesystem::remove_all(errors);
  // With a plain file in the folder's place no report can be written beneath it, so caching fails
  // while the error log is running.
  ASSERT_TRUE(host::Files::WriteAtomic(errors, "a file where the folder should be"));
  ErrorLog::LogError("while the cache is blocked");
  // A second ErrorCache loaded here shows what has been marked on disk, independent of what the
  // running log holds in memory.
  Brindle::ErrorCache marked;
  marked.Load();
  EXPECT_FALSE(marked.Contains("while the cache is blocked"));
  // The path has to be free again before the restart, or the next run could not cache its report
  // either.
  std::filesystem::remove(errors);

  Restart();
  StartFeatures();
  ErrorLog::LogError("while the cache is blocked");
  EXPECT_EQ(SentDescriptions(), (std::vector<std::string>{"while the cache is blocked"}));
}

}  // namespace
