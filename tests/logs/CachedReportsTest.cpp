// The error log's and the crash logger's sends against the program's local data server: what
// is cached is sent oldest first and deleted only once accepted, whatever fails in between.

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "host/WallClock.h"
#include "logs/LogsFixture.h"
#include "services/logs/CachedLogs.h"
#include "services/logs/ErrorLog.h"
#include "services/logs/ErrorLogInfo.h"
#include "support/CaseNames.h"

namespace {

using Brindle::ErrorLog;
using Brindle::ErrorLogInfo;
using plumvale::DataServer;

class CachedReportsTest : public testing_support::LogsTest {
 protected:
  // Reports as an earlier run left them: written to the error cache, never sent.
  void LeaveReports(const std::vector<std::pair<int64_t, std::string>>& reports) {
    for (const auto& [key, description] : reports) {
      testing_support::LeaveCachedReport(Cache("Errors"),
                                         ErrorLogInfo{.ID = key, .Description = description});
    }
  }
  std::vector<std::string> StoredDescriptions() const {
    std::vector<std::string> descriptions;
    for (const host::Json& report : Stored("errors.jsonl")) {
      descriptions.push_back(report["errorDescription"]);
    }
    return descriptions;
  }
};

TEST_F(CachedReportsTest, TwoCachedReportsAreSentOldestFirstAndDeleted) {
  // Written newest first, and with keys whose text sorts the other way round.
  LeaveReports({{900, "the newer one"}, {80, "the older one"}});
  StartFeatures();
  ASSERT_TRUE(SendAll());
  EXPECT_EQ(StoredDescriptions(), (std::vector<std::string>{"the older one", "the newer one"}));
  EXPECT_TRUE(testing_support::CachedFiles(Cache("Errors")).empty());
}

// A failing server, a server's "Error::" reply and a server that is not there all leave both
// reports where they are, to be sent by a later start.
struct FailureCase {
  const char* name;
  DataServer::Mode mode;
  bool serverDown;
};
class FailedSendTest : public CachedReportsTest,
                       public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedSendTest, KeepsBothReports) {
  LeaveReports({{100, "first"}, {200, "second"}});
  server->SetMode(GetParam().mode);
  if (GetParam().serverDown) server->Stop();
  StartFeatures();
  ASSERT_TRUE(FramesUntil([&] { return !ErrorLog::Logger()->IsSending(); }));
  Settle();
  EXPECT_EQ(testing_support::CachedFiles(Cache("Errors")),
            (std::vector<std::string>{"100.log", "200.log"}));
  EXPECT_EQ(ErrorLog::Logger()->Logs().Count(), 2u);
  EXPECT_TRUE(Stored("errors.jsonl").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedSendTest,
    ::testing::Values(FailureCase{"ServerFails", DataServer::Mode::Fail, false},
                      FailureCase{"ErrorReply", DataServer::Mode::ErrorReply, false},
                      FailureCase{"ServerDown", DataServer::Mode::Answer, true}),
    testing_support::CaseName());

TEST_F(CachedReportsTest, AnOfflineRunsReportsArriveOnceAtTheNextStart) {
  // The first run has no server to talk to: a port nobody listens on.
  int deadPort = 0;
  {
    DataServer gone(testing_support::CONTENT, reports.Path() / "gone");
    deadPort = gone.Start(0);
  }
  StartFeatures(deadPort);
  ErrorLog::LogError("offline one");
  ErrorLog::LogErrorMessage("offline two", "with a message");
  host::Log::Error("a crash while offline");
  Frames(1);  // the log stream reaches the crash logger with the next frame
  ASSERT_TRUE(FramesUntil([&] {
    return !ErrorLog::Logger()->IsSending() && !features.crashLogger->Logger()->IsSending();
  }));
  EXPECT_EQ(testing_support::CachedFiles(Cache("Errors")).size(), 2u);
  EXPECT_EQ(testing_support::CachedFiles(Cache("Crashes")).size(), 1u);

  Restart();
  StartFeatures();
  ASSERT_TRUE(SendAll());
  Restart();  // a third start has nothing left to send
  StartFeatures();
  ASSERT_TRUE(SendAll());
  Settle();

  const std::vector<std::string> descriptions = StoredDescriptions();
  EXPECT_EQ(descriptions, (std::vector<std::string>{"offline one", "offline two"}));
  const std::vector<host::Json> crashes = Stored("crashes.jsonl");
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_NE(crashes[0]["crashLog"].get<std::string>().find("\nreason = a crash while offline\n"),
            std::string::npos);
  EXPECT_EQ(server->RequestCount("SubmitErrorLogService"), 2u);
  EXPECT_TRUE(testing_support::CachedFiles(Cache("Errors")).empty());
  EXPECT_TRUE(testing_support::CachedFiles(Cache("Crashes")).empty());
}

TEST_F(CachedReportsTest, ReportsOfOneClockTickAreAllKept) {
  host::WallClock::SetFixedNow(host::WallClock::Now());
  StartFeatures();
  server->SetMode(DataServer::Mode::Stall);  // nothing leaves the cache meanwhile
  ErrorLog::LogError("first of the tick");
  ErrorLog::LogError("second of the tick");
  ErrorLog::LogError("third of the tick");
  const std::vector<std::string> files = testing_support::CachedFiles(Cache("Errors"));
  server->SetMode(DataServer::Mode::Answer);
  host::WallClock::SetFixedNow(std::nullopt);
  EXPECT_EQ(files.size(), 3u);
  Restart();  // the stalled send is given up with the run
  StartFeatures();
  ASSERT_TRUE(SendAll());
  EXPECT_EQ(
      StoredDescriptions(),
      (std::vector<std::string>{"first of the tick", "second of the tick", "third of the tick"}));
}

}  // namespace
