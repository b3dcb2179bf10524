/*
 * Sends messages through the Log calls and checks what subscribers receive. A parameterised suite
 * takes each level through its own shorthand and through Log::Write, and reads both messages back
 * from a LogRecorder. Two plain tests cover a recorder going out of scope and the echo level. The
 * last test logs from a second thread, where delivery waits until the main thread runs a frame.
 */
#include "host/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "host/MainThread.h"
#include "support/EngineFixture.h"

namespace {

using host::Log;
using host::LogLevel;
using testing_support::LogRecorder;

// The wrappers below give each shorthand the same signature, so one function pointer type fits
// them all even though Log::Exception takes a second argument.
struct LevelCase {
  LogLevel level;
  const char* name;
  void (*write)(std::string_view text);
};

void WriteInfo(std::string_view text) {
  Log::Info(text);
}
void WriteWarning(std::string_view text) {
  Log::Warning(text);
}
void WriteError(std::string_view text) {
  Log::Error(text);
}
void WriteException(std::string_view text) {
  Log::Exception(text, "  at Somewhere\n");
}

class LogLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLevelTest, MessageReachesSubscribersWithItsLevel) {
  const LevelCase c = GetParam();
  LogRecorder recorder;
  c.write("the board is ready");
  Log::Write(c.level, "written directly", "  at Elsewhere\n");
  ASSERT_EQ(recorder.Messages().size(), 2u);
  EXPECT_EQ(recorder.Messages()[0].text, "the board is ready");
  EXPECT_EQ(recorder.Messages()[0].level, c.level);
  // Compares two bools: the trace must be empty for info, warning and error, and filled for an
  // exception.
  EXPECT_EQ(recorder.Messages()[0].stackTrace.empty(), c.level != LogLevel::Exception);
  EXPECT_EQ(recorder.Messages()[1].stackTrace, "  at Elsewhere\n");
  EXPECT_EQ(recorder.Messages()[1].level, c.level);
  EXPECT_STREQ(host::LogLevelName(c.level), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LogLevelTest,
    ::testing::Values(LevelCase{LogLevel::Information, "info", WriteInfo},
                      LevelCase{LogLevel::Warning, "warning", WriteWarning},
                      LevelCase{LogLevel::Error, "error", WriteError},
                      LevelCase{LogLevel::Exception, "exception", WriteException}),
    [](const testing::TestParamInfo<LevelCase>& p) { return std::string(p.param.name); });

TEST(LogTest, RemovedSubscriberHearsNothingMore) {
  LogRecorder kept;
  {
    LogRecorder gone;
    Log::Info("first");
    EXPECT_EQ(gone.Messages().size(), 1u);
  }
  Log::Info("second");
  EXPECT_EQ(kept.Messages().size(), 2u);
}

TEST(LogTest, EchoLevelCanBeChanged) {
  // The level is reached through static calls and outlives the test, so the old value is kept and
  // put back at the end.
  const int previous = Log::EchoLevel();
  Log::SetEchoLevel(4);  // none
  EXPECT_EQ(Log::EchoLevel(), 4);
  LogRecorder recorder;
  Log::Error("not echoed, still delivered");
  EXPECT_EQ(recorder.Messages().size(), 1u);
  Log::SetEchoLevel(previous);
}

class LogThreadTest : public testing_support::EngineTest {};

TEST_F(LogThreadTest, WorkerMessagesReachSubscribersOnTheMainThreadWithTheNextFrame) {
  std::vector<bool> onMainThread;
  const host::Subscription sub = Log::MessageReceived().Add(
      [&](const host::LogMessage&) { onMainThread.push_back(host::IsMainThread()); });
  std::thread worker([] {
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
  });
  // Joining first means all three messages have been logged, so an empty recorder shows they are
  // held back rather than still to come.
  worker.join();
  EXPECT_TRUE(logs.Messages().empty()) << "held until the frame loop delivers them";

  Frames(1);
  // The callback refers to a local vector, so it is removed before an ASSERT can leave the
  // function early.
  Log::MessageReceived().Remove(sub);
  ASSERT_EQ(logs.Messages().size(), 3u);
  EXPECT_EQ(logs.Messages()[0].text, "one");
  EXPECT_EQ(logs.Messages()[1].text, "two");
  EXPECT_EQ(logs.Messages()[2].text, "three");
  EXPECT_EQ(logs.Messages()[2].level, LogLevel::Error);
  EXPECT_EQ(onMainThread, (std::vector<bool>{true, true, true}));
}

}  // namespace
