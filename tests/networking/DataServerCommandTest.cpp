// `plumvale dataserver` as a developer runs it: a separate process, its keys from the
// environment, stopped by a signal.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "host/Json.h"
#include "services/ServicesFixture.h"
#include "services/networking/Service.h"
#include "services/networking/ServiceSettings.h"
#include "support/ChildProgram.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

using namespace Brindle::Networking;

// Starts the program as a child process and reaches it over loopback HTTP, so the test learns the
// port from the child's output and hands it the key through its environment. The first test passes
// from that output line to a refused call, an accepted call, a stop by signal and the report left
// on disk. The second expects a bad argument to end the process by itself.
const std::filesystem::path CONTENT = PLUMVALE_DEFAULT_CONTENT_DIR;

using testing_support::Child;

class DataServerCommandTest : public testing_support::ServicesTest {
 protected:
  // Loads the service anew on each call, so a key changed in `settings` between two calls is used
  // by the second. An empty result means success; a missing reply gives the same result, but the
  // expectation on the frames has then already failed the test.
  std::optional<HttpError> CallCrashService(const ServiceSettings& settings) {
    const std::unique_ptr<Service> crashes =
        Service::Load(CONTENT / "services" / "SubmitCrashLogService.json", settings);
    crashes->SetQueryItem("crashLog", "from the command test");
    std::optional<ServiceRequestInfo> info;
    crashes->Execute([&](const ServiceRequestInfo& i) { info = i; });
    EXPECT_TRUE(FramesUntil([&] { return info.has_value(); }));
    return info ? info->Error : std::nullopt;
  }
};

TEST_F(DataServerCommandTest, ServesWithTheKeysOfItsEnvironmentUntilTerminated) {
  const testing_support::TempDir reports;
  Child server({"dataserver", "--port", "0", "--dir", reports.Path().string(), "--content",
                CONTENT.string()},
               {"PLUMVALE_SERVICE_PRIVATE_KEY=a-key-of-the-environment"});
  // Port 0 lets the system choose a free port, so the address for the settings below is known once
  // this line has been read.
  const std::string line = server.ReadLine();
  std::smatch port;
  ASSERT_TRUE(std::regex_search(line, port, std::regex("127\\.0\\.0\\.1:([0-9]+)"))) << line;
  EXPECT_EQ(line.find("a-key-of-the-environment"), std::string::npos) << "no key in a log line";

  ServiceSettings settings =
      ServiceSettings::FromConfig(host::ReadJsonFile(CONTENT / "config.json"));
  settings.Scheme = "http";
  settings.RootUrl = "127.0.0.1:" + port[1].str();
  // The prefix keeps this key different from the child's whatever the config file holds, even an
  // empty key.
  settings.PrivateKey = "the-configs-key-" + settings.PrivateKey;
  const std::optional<HttpError> refused = CallCrashService(settings);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->Code, 403);

  settings.PrivateKey = "a-key-of-the-environment";
  const std::optional<HttpError> accepted = CallCrashService(settings);
  EXPECT_FALSE(accepted.has_value()) << accepted->ToString();

  // Exit code 0 shows that the signal led to an ordinary exit; a process killed by it would have
  // no exit code of its own.
  EXPECT_EQ(server.Stop(SIGTERM), 0);
  std::ifstream stored(reports.Path() / "crashes.jsonl");
  std::string report;
  ASSERT_TRUE(std::getline(stored, report));
  EXPECT_EQ(host::ParseJson(report, "crashes.jsonl")["crashLog"], "from the command test");
}

TEST(DataServerCommand, RefusesAnUnknownMode) {
  const testing_support::TempDir reports;
  const testing_support::ProgramRun run = testing_support::RunPlumvale(
      {"dataserver", "--port", "0", "--dir", reports.Path().string(), "--mode", "sleepy"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("mode must be answer, fail, stall or error"), std::string::npos)
      << run.err;
}

}  // namespace
