/*
 * Checks the services around the program-wide context: when a log feature sets itself up and
 * whether it would send reports, what the context publishes and takes down with itself, what the
 * service log writes in each build kind, and how the diagnostics manager starts its features. Most
 * tests use ServicesTest for the engine, the context and the recorded log lines. Features derived
 * from LogFeature record the calls to Setup, which is how the tests see what Init and the manager
 * did.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "host/Errors.h"
#include "host/Log.h"
#include "services/ApplicationInfo.h"
#include "services/BuildInfo.h"
#include "services/DiagnosticsManager.h"
#include "services/GameContext.h"
#include "services/GlobalContext.h"
#include "services/Log.h"
#include "services/LogFeature.h"
#include "support/CaseNames.h"

namespace {

using Brindle::BuildInfo;

// A log feature that counts its set-ups and tells whether it would send.
class CountingFeature : public Brindle::LogFeature {
 public:
  int setups = 0;
  Brindle::IContext* setupContext = nullptr;
  bool Sends() const { return SendReports(); }

 protected:
  // Init reaches this override only while the feature is enabled. Keeping the pointer lets a test
  // check which context was handed on.
  void Setup(Brindle::IContext* context) override {
    ++setups;
    setupContext = context;
  }
};

class FeatureTest : public testing_support::ServicesTest {};

TEST_F(FeatureTest, ADisabledLogFeatureReturnsItselfAndNeverSetsUp) {
  CountingFeature feature;
  feature.SetIsEnabled(false);
  // Comparing addresses shows that Init returns the feature itself, not a copy, even when it skips
  // the set-up.
  EXPECT_EQ(&feature.Init(Brindle::GlobalContext::Get()), &feature);
  EXPECT_EQ(feature.setups, 0);
}

TEST_F(FeatureTest, AnEnabledLogFeatureSetsUpWithTheContext) {
  // Nothing switches the feature on here, so the test also relies on a new feature being enabled.
  CountingFeature feature;
  EXPECT_EQ(&feature.Init(Brindle::GlobalContext::Get()), &feature);
  EXPECT_EQ(feature.setups, 1);
  EXPECT_EQ(feature.setupContext, Brindle::GlobalContext::Get());
  // The comparison above would hold for two null pointers as well; this line rules that out.
  EXPECT_NE(feature.setupContext, nullptr);
}

TEST_F(FeatureTest, AFeatureNamesItsType) {
  EXPECT_NE(CountingFeature().ToString().find("CountingFeature"), std::string::npos);
}

// One row: the build kind, the two switches and the expected answer. The test assigns both
// switches, so the Defaults rows write their values out too.
struct SendCase {
  std::string name;
  bool debugBuild;
  bool inDebug, inRelease;
  bool sends;
};
class SendReportsTest : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendReportsTest, FollowsTheSwitchOfTheBuildKind) {
  const SendCase& c = GetParam();
  // The build kind is held by a scoped object, which has to stay alive until Sends has been asked.
  BuildInfo::ScopedBuildKind kind(c.debugBuild);
  CountingFeature feature;
  feature._SendReportsInDebugMode = c.inDebug;
  feature._SendReportsInReleaseMode = c.inRelease;
  EXPECT_EQ(feature.Sends(), c.sends);
}

// The rows form two pairs that differ only in the build kind. With the debug switch on and the
// release switch off, a debug build sends and a release build does not; with the switches swapped
// the answers swap too.
INSTANTIATE_TEST_SUITE_P(Switches, SendReportsTest,
                         ::testing::Values(SendCase{"DefaultsInDebug", true, false, true, false},
                                           SendCase{"DefaultsInRelease", false, false, true, true},
                                           SendCase{"DebugSwitchOn", true, true, false, true},
                                           SendCase{"ReleaseSwitchOff", false, true, false, false}),
                         testing_support::CaseName());

TEST_F(FeatureTest, TheContextFillsTheGlobalSlotAndEmptiesItWhenDestroyed) {
  Brindle::IContext* context = Brindle::GlobalContext::Get();
  ASSERT_NE(context, nullptr);
  host::Destroy(*services->RunWideObject());
  // The slot is read only after a frame, which gives the destruction time to be carried out.
  Frames(1);
  EXPECT_EQ(Brindle::GlobalContext::Get(), nullptr);
}

TEST_F(FeatureTest, TheContextsPlayerSettingsAreNotImplemented) {
  EXPECT_THROW(Brindle::GlobalContext::Get()->PlayerSettings(), host::Error);
}

TEST_F(FeatureTest, RoutinesOfTheContextEndWithIt) {
  int resumed = 0;
  // The counter is passed as a parameter, not captured: the lambda object is gone once this
  // statement ends, and a resumed coroutine would then read its captures from a dead object. The
  // reference parameter lives in the coroutine's frame and refers to a variable of the test.
  Brindle::GlobalContext::Get()->StartRoutine([](int& count) -> host::Routine {
    for (;;) {
      ++count;
      co_await host::NextFrame{};
    }
  }(resumed));
  Frames(2);
  const int before = resumed;
  host::Destroy(*services->RunWideObject());
  Frames(3);
  // One more resumption is allowed, for the frame in which the object goes away. With a count of 3
  // before, the limit is 4, while a routine that lived on would reach 6 after three frames.
  EXPECT_LE(resumed, before + 1);
}

class ServiceLogTest : public testing_support::ServicesTest {};

TEST_F(ServiceLogTest, VerboseInADebugBuildWritesTheFormattedLine) {
  BuildInfo::ScopedBuildKind kind(true);
  Brindle::Log::Verbose("Tenjin", "Tenjin Initialized.", "green");
  ASSERT_EQ(logs.Messages().size(), 1u);
  EXPECT_EQ(logs.Messages()[0].text, "<color=green><b>Tenjin:</b> Tenjin Initialized.</color>");
  EXPECT_EQ(logs.Messages()[0].level, host::LogLevel::Information);
}

// All four kinds of call are tried, since even errors and exceptions are dropped in a release
// build.
TEST_F(ServiceLogTest, NothingIsWrittenInAReleaseBuild) {
  BuildInfo::ScopedBuildKind kind(false);
  Brindle::Log::Verbose("Tenjin", "Tenjin Initialized.", "green");
  Brindle::Log::Warning("Tenjin", "slow");
  Brindle::Log::Error("Tenjin", "failed");
  Brindle::Log::Exception(host::Error("broken"));
  EXPECT_TRUE(logs.Messages().empty());
}

TEST_F(ServiceLogTest, WarningIsAWarningAndErrorAnInformationLine) {
  BuildInfo::ScopedBuildKind kind(true);
  Brindle::Log::Warning("Ads", "slow", "magenta");
  Brindle::Log::Error("Ads", "failed");
  ASSERT_EQ(logs.Messages().size(), 2u);
  EXPECT_EQ(logs.Messages()[0].level, host::LogLevel::Warning);
  EXPECT_EQ(logs.Messages()[1].level, host::LogLevel::Information);
  // Without a colour from the caller the tag is still written, with nothing after the equals sign.
  EXPECT_EQ(logs.Messages()[1].text, "<color=><b>Ads:</b> failed</color>");
}

TEST_F(ServiceLogTest, AnExceptionIsLoggedWithItsStackTrace) {
  BuildInfo::ScopedBuildKind kind(true);
  // The error is kept in a variable because the expected text is built from the stack trace of
  // this same object.
  const host::Error error("broken");
  Brindle::Log::Exception(error);
  ASSERT_EQ(logs.Messages().size(), 1u);
  EXPECT_EQ(logs.Messages()[0].text, Brindle::Log::Format("Exception", error.StackTrace(), ""));
}

TEST_F(ServiceLogTest, ATagIsPrintedThroughItsTextForm) {
  BuildInfo::ScopedBuildKind kind(true);
  CountingFeature feature;
  Brindle::Log::Verbose(feature, "ready");
  ASSERT_EQ(logs.Messages().size(), 1u);
  // The text sought spans the end of the tag and the start of the message, so a namespace before
  // the type name does not matter.
  EXPECT_NE(logs.Messages()[0].text.find("CountingFeature:</b> ready"), std::string::npos);
}

}  // namespace

namespace {

class ApplicationInfoTest : public testing_support::ServicesTest {};

TEST_F(ApplicationInfoTest, TheContextCapturesTheApplicationAndAStableDeviceIdentifier) {
  // Asserted, because the reads below mean something only once the application has been captured.
  ASSERT_TRUE(Brindle::ApplicationInfo::IsSet());
  EXPECT_EQ(Brindle::ApplicationInfo::AppName(), Brindle::ApplicationInfo::APPLICATION_IDENTIFIER);
  EXPECT_EQ(Brindle::ApplicationInfo::Version(), PLUMVALE_VERSION);
  EXPECT_EQ(Brindle::ApplicationInfo::Udid().size(), 32u);
  // The identifier has to agree in three places: the application info, the user identity and the
  // stored preferences.
  EXPECT_EQ(Brindle::UserIdentity::UniqueIdentifier(), Brindle::ApplicationInfo::Udid());
  EXPECT_EQ(host::Prefs::GetString(Brindle::UserIdentity::IDENTIFIER_KEY),
            Brindle::ApplicationInfo::Udid());
}

}  // namespace

namespace {

// Notes the order in which features were started.
class OrderedFeature : public Brindle::LogFeature {
 public:
  OrderedFeature(std::string name, std::vector<std::string>& started)
      : name_(std::move(name)), started_(started) {}

 protected:
  // Folds the context check into the recorded name, so one comparison of the list covers order,
  // count and context.
  void Setup(Brindle::IContext* context) override {
    started_.push_back(name_ + (context == Brindle::GlobalContext::Get() ? " with context" : ""));
  }

 private:
  std::string name_;
  // Not owned: both features write into the test's vector, which makes their order visible, and it
  // has to outlive every call to Setup.
  std::vector<std::string>& started_;
};

class DiagnosticsManagerTest : public testing_support::ServicesTest {};

TEST_F(DiagnosticsManagerTest, StartsTheErrorLogThenTheCrashLoggerWithTheGlobalContext) {
  std::vector<std::string> started;
  auto errors = std::make_shared<OrderedFeature>("error log", started);
  auto crashes = std::make_shared<OrderedFeature>("crash logger", started);
  host::CreateObject("Diagnostics").AddConfigured<Plumvale::DiagnosticsManager>([&](auto& d) {
    d._ErrorLogFeature = errors;
    d._CrashLoggerFeature = crashes;
  });
  EXPECT_TRUE(started.empty()) << "features start at the manager's start, not its creation";
  Frames(1);
  EXPECT_EQ(started,
            (std::vector<std::string>{"error log with context", "crash logger with context"}));
}

// Covers a manager whose two features were never assigned: its start must not log an exception.
TEST_F(DiagnosticsManagerTest, TheProgramsManagerWithoutFeaturesStartsQuietly) {
  Frames(2);
  // Without this check, the count of zero below would also pass if there were no manager at all.
  EXPECT_NE(services->RunWideObject()->GetComponent<Plumvale::DiagnosticsManager>(), nullptr);
  EXPECT_EQ(logs.Count(host::LogLevel::Exception), 0u);
}

}  // namespace
