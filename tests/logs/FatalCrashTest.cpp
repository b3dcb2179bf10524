// A real death of a process leaves a crash report in the crash cache: each fatal signal and
// an uncaught exception, in a child that dies of it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/Files.h"
#include "host/Json.h"
#include "services/logs/CrashInfo.h"
#include "services/logs/FatalCrashWriter.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace {

using Brindle::CrashLogger::CrashInfo;
using Brindle::CrashLogger::FatalCrashWriter;

// An unmapped address that is not null (a null store is caught before it faults). Volatile:
// the compiler cannot see the fault coming.
int* volatile g_nowhere = reinterpret_cast<int*>(16);

struct DeathCase {
  const char* name;
  void (*die)();
  int signal;          // the signal the child dies of
  const char* reason;  // part of the report's ErrorDescription
};

class FatalCrashFixture : public ::testing::Test {
 protected:
  static CrashInfo Fields() {
    return CrashInfo{.BuildVersion = "9.8.7",
                     .DeviceID = "a \"quoted\" device",
                     .DeviceModel = "m",
                     .SystemName = "m",
                     .SystemVersion = "6.1",
                     .VersionCode = 0};
  }

  // Forks a child that installs the writer over the default handlers and dies by `die`;
  // returns its wait status.
  int DieInChild(void (*die)()) {
    const pid_t child = fork();
    if (child == 0) {
      // As a process without a sanitizer's handlers would start: the writer hands over to the
      // default action.
      for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) ::signal(signal, SIG_DFL);
      FatalCrashWriter::Install(cache.Path(), Fields());
      die();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  testing_support::TempDir cache;
};

class FatalCrashTest : public FatalCrashFixture, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(FatalCrashTest, TheChildDiesOfItAndLeavesOneReport) {
  const int status = DieInChild(GetParam().die);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
  EXPECT_EQ(WTERMSIG(status), GetParam().signal);

  const std::vector<std::string> files = host::Files::ListDirectory(cache.Path());
  ASSERT_EQ(files.size(), 1u) << "one report and no temporary";
  ASSERT_EQ(files[0].substr(files[0].size() - 4), ".log");
  const CrashInfo report = host::ReadJsonFile(cache.Path() / files[0]).get<CrashInfo>();
  EXPECT_EQ(files[0], std::to_string(report.ID) + ".log");
  EXPECT_EQ(report.Date, report.ID);
  EXPECT_NE(report.ErrorDescription.find(GetParam().reason), std::string::npos)
      << report.ErrorDescription;
  EXPECT_FALSE(report.StackTrace.empty());
  EXPECT_EQ(report.BuildVersion, "9.8.7");
  EXPECT_EQ(report.DeviceID, "a \"quoted\" device");
  EXPECT_EQ(report.SystemVersion, "6.1");
  EXPECT_GE(report.TimeSinceSessionStart, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Deaths, FatalCrashTest,
    ::testing::Values(DeathCase{"Abort", [] { std::abort(); }, SIGABRT, "SIGABRT"},
                      DeathCase{"WildWrite", [] { *g_nowhere = 1; }, SIGSEGV, "SIGSEGV"},
                      DeathCase{"Segv", [] { raise(SIGSEGV); }, SIGSEGV, "SIGSEGV"},
                      DeathCase{"Fpe", [] { raise(SIGFPE); }, SIGFPE, "SIGFPE"},
                      DeathCase{"Bus", [] { raise(SIGBUS); }, SIGBUS, "SIGBUS"},
                      DeathCase{"UncaughtException",
                                // On a thread of its own: the test body would catch it.
                                [] {
                                  std::thread([] {
                                    throw std::runtime_error("level \"7\"\nwent wrong");
                                  }).join();
                                },
                                SIGABRT, "Uncaught exception: level \"7\"\nwent wrong"}),
    testing_support::CaseName());

TEST_F(FatalCrashFixture, ADisabledWriterLetsTheProcessDieWithoutAReport) {
  const int status = DieInChild([] {
    FatalCrashWriter::SetEnabled(false);
    std::abort();
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_TRUE(host::Files::ListDirectory(cache.Path()).empty());
}

TEST_F(FatalCrashFixture, UninstalledTheWriterLeavesNoReport) {
  const int status = DieInChild([] {
    FatalCrashWriter::Uninstall();
    std::abort();
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(host::Files::ListDirectory(cache.Path()).empty());
}

}  // namespace
