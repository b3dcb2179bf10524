/*
 * Pins down what a failed check does: it hands the condition's text, the message and the place to
 * the current handler, and if that returns, the check is false and the code around it takes its
 * way out. The tests install a counting handler for the length of a scope, so a failure can be
 * examined instead of ending the process. The later tests use the same counter to watch the engine
 * refuse bad input.
 */
#include "host/Check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Log.h"
#include "host/MeshBuilder.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "support/EngineFixture.h"

namespace {

// Counts failed checks instead of aborting, for as long as it lives.
class CheckCounter {
 public:
  // The handler captures this, so the counter must stay at its address while it is installed.
  CheckCounter()
      : scope_([this](const host::CheckFailure& failure) { failures.push_back(failure); }) {}

  std::vector<host::CheckFailure> failures;

 private:
  // Declared after failures, so it is destroyed first: the handler is gone before the vector it
  // fills.
  host::ScopedCheckHandler scope_;
};

bool CountPositive(int value, int& reached) {
  if (!PLUMVALE_CHECK(value > 0, "a positive count")) return false;
  ++reached;
  return true;
}

TEST(CheckTest, APassingCheckIsTrueAndCallsNoHandler) {
  CheckCounter counter;
  int reached = 0;
  EXPECT_TRUE(CountPositive(3, reached));
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(counter.failures.empty());
}

TEST(CheckTest, AFailingCheckIsFalseAndTellsTheHandlerWhatAndWhere) {
  CheckCounter counter;
  int reached = 0;
  EXPECT_FALSE(CountPositive(0, reached));
  EXPECT_EQ(reached, 0);  // the caller took its way out
  ASSERT_EQ(counter.failures.size(), 1u);
  const host::CheckFailure& failure = counter.failures[0];
  EXPECT_STREQ(failure.condition, "value > 0");
  EXPECT_STREQ(failure.message, "a positive count");
  EXPECT_NE(std::string(failure.file).find("CheckTest.cpp"), std::string::npos);
  EXPECT_GT(failure.line, 0);
}

TEST(CheckTest, TheConditionIsEvaluatedOnce) {
  CheckCounter counter;
  int evaluations = 0;
  EXPECT_FALSE(PLUMVALE_CHECK(++evaluations > 5, "counted"));
  EXPECT_EQ(evaluations, 1);
}

TEST(CheckTest, AScopedHandlerPutsThePreviousOneBack) {
  CheckCounter outer;
  {
    // The inner handler replaces the outer one instead of adding to it, which is why outer ends
    // with one failure and not two.
    CheckCounter inner;
    (void)PLUMVALE_CHECK(false, "inner");
    EXPECT_EQ(inner.failures.size(), 1u);
  }
  (void)PLUMVALE_CHECK(false, "outer");
  ASSERT_EQ(outer.failures.size(), 1u);
  EXPECT_STREQ(outer.failures[0].message, "outer");
}

// The default handler logs the failure; a development build then stops, a release build goes on.
TEST(CheckTest, TheDefaultHandlerLogsAndStopsOnlyInDevelopmentBuilds) {
  const host::CheckFailure failure{"slots > 0", "a bar has slots", "Bar.cpp", 12};
  if constexpr (host::BuildInfo::IsDebug()) {
    // This style runs the statement in a freshly started copy of the test program, which is more
    // dependable than a plain fork when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(host::DefaultCheckHandler(failure),
                 "check failed: a bar has slots \\(slots > 0\\) at Bar.cpp:12");
  } else {
    testing_support::LogRecorder logs;
    host::DefaultCheckHandler(failure);
    EXPECT_NE(logs.Find(host::LogLevel::Error, "check failed: a bar has slots (slots > 0)"),
              nullptr);
  }
}

// The engine's own checks take their release-build way out when the handler returns.
class EngineCheckTest : public testing_support::EngineTest {
 protected:
  CheckCounter counter;
};

TEST_F(EngineCheckTest, AnObjectMadeItsOwnDescendantKeepsItsPlace) {
  // Accepting the child as parent would close a loop in which a walk up the parents never ends.
  // Both links must be as they were before the call.
  auto& parent = host::CreateObject("Parent");
  auto& child = host::CreateObject("Child", &parent.GetTransform());
  parent.GetTransform().SetParent(&child.GetTransform());
  EXPECT_EQ(counter.failures.size(), 1u);
  EXPECT_EQ(parent.GetTransform().Parent(), nullptr);
  EXPECT_EQ(child.GetTransform().Parent(), &parent.GetTransform());
}

TEST_F(EngineCheckTest, APrismOfTwoPointsIsEmpty) {
  const host::Mesh mesh = host::MeshBuilder::Prism({{0.0f, 0.0f}, {1.0f, 0.0f}}, 1.0f);
  EXPECT_EQ(counter.failures.size(), 1u);
  EXPECT_TRUE(mesh.positions.empty());
  EXPECT_TRUE(mesh.indices.empty());
}

TEST(EngineInstanceCheckTest, ReachingTheEngineWhenNoneExistsThrowsInsteadOfCrashing) {
  CheckCounter counter;
  // With an engine alive Instance would succeed, so the test stops here if one exists; for the
  // same reason it does not use the fixture above.
  ASSERT_FALSE(host::Engine::Exists());
  EXPECT_THROW((void)host::Engine::Instance(), host::InvalidOperationError);
  EXPECT_EQ(counter.failures.size(), 1u);
}

}  // namespace
