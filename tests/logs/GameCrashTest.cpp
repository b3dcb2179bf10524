// The game as a player runs it: a crash (the development option that calls abort()) leaves a
// report that the next start sends to the data server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DataServer.h"
#include "host/Files.h"
#include "logs/LogsFixture.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

TEST(GameCrash, ACrashOfTheGameIsSentByItsNextStart) {
  const testing_support::TempDir data;
  const testing_support::TempDir reports;
  plumvale::DataServer server(testing_support::CONTENT, reports.Path());
  const int port = server.Start(0);
  const std::vector<std::string> toServer = {
      "PLUMVALE_SEND_REPORTS=1", "PLUMVALE_SERVICE_SCHEME=http",
      "PLUMVALE_SERVICE_ROOT=127.0.0.1:" + std::to_string(port)};
  const std::string dataDir = data.Path().string();

  const testing_support::ProgramRun crash =
      testing_support::RunPlumvale({"--headless", "--data-dir", dataDir, "--crash-at", "3"});
  // The shell reports a child killed by SIGABRT as 128 + 6.
  EXPECT_TRUE(crash.code == 134 || crash.code == -1) << crash.code << "\n" << crash.err;
  ASSERT_EQ(host::Files::ListDirectory(data.Path() / "Crashes").size(), 1u);

  // Each start sends what is cached; the guard gives a loaded machine more starts, and the
  // server would store a report sent twice once.
  std::vector<host::Json> stored;
  for (int start = 0; start < 20 && stored.empty(); ++start) {
    const testing_support::ProgramRun next = testing_support::RunPlumvale(
        {"--headless", "--data-dir", dataDir, "--frames", "120"}, toServer);
    ASSERT_EQ(next.code, 0) << next.err;
    stored = testing_support::StoredReports(reports.Path(), "crashes.jsonl");
  }
  ASSERT_EQ(stored.size(), 1u);
  const std::string text = stored[0]["crashLog"];
  EXPECT_NE(text.find("\nreason = Fatal signal SIGABRT (abort)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nstrackTrace = "), std::string::npos) << text;
  EXPECT_TRUE(host::Files::ListDirectory(data.Path() / "Crashes").empty());
}

TEST(GameCrash, TheDevelopmentOptionIsNamedInTheHelp) {
  const testing_support::ProgramRun help = testing_support::RunPlumvale({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--crash-at"), std::string::npos) << help.out;
}

}  // namespace
