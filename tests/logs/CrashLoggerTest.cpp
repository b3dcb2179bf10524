// The crash logger on the engine's log stream: which messages become a report, and the report's
// text as the server receives it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Log.h"
#include "logs/LogsFixture.h"
#include "services/ApplicationInfo.h"
#include "services/logs/CrashInfo.h"
#include "services/logs/CrashLoggerInternal.h"

namespace {

// Feeds messages into the engine's log and reads back from the local data server which of them
// became crash reports. LogAt runs one frame after writing, because the stream hands messages to
// the crash logger with the next frame. Reasons then sends what is cached and cuts the reason out
// of each stored text. A run reports only its first crash, so the filter cases log what must be
// ignored first: if it counted, it would take the place of the expected report.
class CrashLoggerTest : public testing_support::LogsTest {
 protected:
  // Writes `text` to the engine's log and lets the stream deliver it.
  void LogAt(host::LogLevel level, const std::string& text, const std::string& stackTrace = {}) {
    host::Log::Write(level, text, stackTrace);
    Frames(1);
  }
  std::vector<std::string> Reasons() {
    EXPECT_TRUE(SendAll());
    std::vector<std::string> reasons;
    for (const host::Json& report : Stored("crashes.jsonl")) {
      const std::string text = report["crashLog"];
      // The 10 is the length of the searched text, its leading line break included, so the cut
      // starts at the reason itself and ends before the next line break.
      const size_t at = text.find("\nreason = ") + 10;
      reasons.push_back(text.substr(at, text.find('\n', at) - at));
    }
    return reasons;
  }
};

TEST_F(CrashLoggerTest, ASuppressedTextInTheMessageOrStackTraceMakesNoReport) {
  StartFeatures(0, {"known harmless", "at Warmup()"});
  LogAt(host::LogLevel::Error, "a known harmless error");
  // The suppressed text stands on the second line of the trace, so the whole trace has to be
  // searched and not just its top frame.
  LogAt(host::LogLevel::Exception, "an exception", "at Level.Load()\nat Warmup()");
  LogAt(host::LogLevel::Error, "a real one");
  LogAt(host::LogLevel::Error, "a second real one");  // only the first of a process counts
  EXPECT_EQ(Reasons(), (std::vector<std::string>{"a real one"}));
}

TEST_F(CrashLoggerTest, OnlyErrorsAndExceptionsWithAStackTraceOfTextCount) {
  StartFeatures();
  LogAt(host::LogLevel::Information, "information");
  LogAt(host::LogLevel::Warning, "a warning");
  // A trace of nothing but whitespace keeps even an error from being reported.
  LogAt(host::LogLevel::Error, "blank trace", " \n\t ");
  LogAt(host::LogLevel::Exception, "thrown <here> & \"there\"", "at Board.Tap()");
  // The reason is stored escaped for markup, so the expected text holds entities in place of the
  // brackets, ampersand and quotes.
  EXPECT_EQ(Reasons(), (std::vector<std::string>{"thrown &lt;here&gt; &amp; &quot;there&quot;"}));
}

TEST_F(CrashLoggerTest, ADisabledLoggerReportsNothing) {
  StartFeatures();
  features.crashLogger->SetLoggingEnabled(false);
  LogAt(host::LogLevel::Error, "while disabled");
  features.crashLogger->SetLoggingEnabled(true);
  // The message logged while disabled is neither held back for later nor counted as the run's one
  // report.
  LogAt(host::LogLevel::Error, "while enabled");
  EXPECT_EQ(Reasons(), (std::vector<std::string>{"while enabled"}));
}

TEST_F(CrashLoggerTest, TheReportTextHasTenLinesFromDateToStackTrace) {
  StartFeatures();
  LogAt(host::LogLevel::Exception, "boom", "at A()\nat B()");
  ASSERT_TRUE(SendAll());
  const std::vector<host::Json> stored = Stored("crashes.jsonl");
  ASSERT_EQ(stored.size(), 1u);
  const std::string text = stored[0]["crashLog"];
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> all;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      all.push_back(text.substr(start, end - start));
    }
    // The last line has no line break after it, so the loop leaves it over: "a\nb" gives "a" in
    // the loop and "b" here.
    all.push_back(text.substr(start));
    return all;
  }();
  // The stack trace's own line break makes an eleventh line.
  ASSERT_EQ(lines.size(), 11u) << text;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The date itself differs from run to run.
  EXPECT_EQ(lines[0].rfind("date = ", 0), 0u);
  EXPECT_EQ(lines[1], "buildVersion = " + Brindle::ApplicationInfo::Version());
  EXPECT_EQ(lines[2], "versionCode = 0");
  EXPECT_EQ(lines[7], "udid = " + Brindle::ApplicationInfo::Udid());
  EXPECT_EQ(lines[8], "reason = boom");
  EXPECT_EQ(lines[9], "strackTrace = at A()");
  EXPECT_EQ(stored[0]["appName"], Brindle::ApplicationInfo::AppName());
  EXPECT_EQ(stored[0]["udid"], Brindle::ApplicationInfo::Udid());
}

}  // namespace
