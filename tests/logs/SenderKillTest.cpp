// Nothing is lost and nothing is stored twice when the sending process is killed at any
// moment: 200 cached reports, a sender killed 50 times in the middle of its sends, then left
// to finish, against `plumvale dataserver` running as a process of its own.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>

#include "host/Engine.h"
#include "host/Files.h"
#include "host/backends/Backends.h"
#include "logs/LogsFixture.h"
#include "services/ServiceStartup.h"
#include "services/logs/DiagnosticsFeatures.h"
#include "services/logs/ErrorLog.h"
#include "services/logs/ErrorLogInfo.h"
#include "support/ChildProgram.h"
#include "support/TempDir.h"

namespace {

constexpr int REPORTS = 200;
constexpr int KILLS = 50;

class SenderKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server is a process of its own, so this one has no thread when it forks a sender.
    server = std::make_unique<testing_support::Child>(
        std::vector<std::string>{"dataserver", "--port", "0", "--dir", reports.Path().string(),
                                 "--content", testing_support::CONTENT.string()},
        std::vector<std::string>{});
    const std::string line = server->ReadLine();
    std::smatch found;
    ASSERT_TRUE(std::regex_search(line, found, std::regex("127\\.0\\.0\\.1:([0-9]+)"))) << line;
    port = std::stoi(found[1].str());
  }

  // What an earlier run left: REPORTS error reports in the cache, oldest first by key.
  void LeaveReports() const {
    for (int i = 0; i < REPORTS; ++i) {
      const Brindle::ErrorLogInfo report{.ID = 638'000'000'000'000'000 + i * 1000,
                                         .Description = "report " + std::to_string(i)};
      testing_support::LeaveCachedReport(Errors(), report);
    }
  }

  std::filesystem::path Errors() const { return data.Path() / "Errors"; }
  size_t Cached() const { return host::Files::ListDirectory(Errors()).size(); }

  // A sender as the game starts one, in a child: it sends the cache and exits once it is empty.
  pid_t StartSender() const {
    const pid_t child = fork();
    if (child != 0) return child;
    {
      host::Engine engine(host::EngineConfig{.dataDir = data.Path(), .seed = 1},
                          host::HeadlessBackends());
      Brindle::ServiceStartup services(engine);
      const Brindle::DiagnosticsFeatures features = Brindle::DiagnosticsFeatures::FromConfig(
          testing_support::CONTENT, testing_support::ConfigFor(port));
      features.HandTo(*services.RunWideObject());
      engine.RunFrame(1.0f / 60.0f);
      const Brindle::ErrorLogInternal* sender = Brindle::ErrorLog::Logger();
      while (sender->IsSending() || sender->Logs().Count() > 0) {
        engine.RunFrame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    }
    _exit(0);
  }

  testing_support::TempDir data;
  testing_support::TempDir reports;
  std::unique_ptr<testing_support::Child> server;
  int port = 0;
};

TEST_F(SenderKillTest, EveryReportIsStoredExactlyOnce) {
  LeaveReports();
  std::mt19937 random(20261225);
  std::uniform_int_distribution<size_t> reportsBeforeKill(0, 4);
  std::uniform_int_distribution<int> microsecondsBeforeKill(0, 800);
  int killedWhileSending = 0;
  for (int kill = 0; kill < KILLS; ++kill) {
    const size_t before = Cached();
    const size_t until = before - std::min(before, reportsBeforeKill(random));
    const pid_t sender = StartSender();
    // The kill comes a random moment after a random number of reports went: at any point of a
    // send, the reply's handling and the file's deletion. A guard ends the wait if the sender
    // finishes first.
    int status = 0;
    while (Cached() > until && waitpid(sender, &status, WNOHANG) == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(microsecondsBeforeKill(random)));
    ::kill(sender, SIGKILL);
    waitpid(sender, &status, 0);
    if (WIFSIGNALED(status) && Cached() > 0) ++killedWhileSending;
  }
  EXPECT_GT(killedWhileSending, KILLS / 2) << "most kills came while reports were left";

  const pid_t last = StartSender();
  int status = 0;
  waitpid(last, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Cached(), 0u);
  EXPECT_EQ(server->Stop(SIGTERM), 0);

  std::map<std::string, int> stored;
  for (const host::Json& report : testing_support::StoredReports(reports.Path(), "errors.jsonl")) {
    ++stored[report["errorDescription"].get<std::string>()];
  }
  EXPECT_EQ(stored.size(), static_cast<size_t>(REPORTS));
  for (int i = 0; i < REPORTS; ++i) {
    EXPECT_EQ(stored["report " + std::to_string(i)], 1) << "report " << i;
  }
}

}  // namespace
