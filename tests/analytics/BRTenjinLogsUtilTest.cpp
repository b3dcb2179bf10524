/*
 * Takes the Tenjin wrapper through start-up, events, a pause and return, a refused consent and a
 * deep link, then compares the calls recorded for its client. The order of the calls is part of
 * what is checked, so moving a step in the test changes the expected list.
 */
#include "services/analytics/BRTenjinLogsUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalyticsFixture.h"

namespace {

using Brindle::Analytics::BRAnalyticsNetworkType;
using Brindle::Analytics::BREvent;
using Brindle::Analytics::BRTenjinLogsUtil;

class BRTenjinLogsUtilTest : public testing_support::AnalyticsTest {
 protected:
  // A line without a "call" field becomes an empty string, so it shows up in the comparison
  // instead of vanishing.
  std::vector<std::string> CallsMade() const {
    std::vector<std::string> calls;
    for (const host::Json& line : Lines("tenjin")) calls.push_back(line.value("call", ""));
    return calls;
  }
};

TEST_F(BRTenjinLogsUtilTest, SendsOnlyWhatIsAddressedToItAndReconnectsOnReturn) {
  BRTenjinLogsUtil tenjin("KEY");
  tenjin.LogEvent({"Early", "Game"}, BRAnalyticsNetworkType::Tenjin);  // no client yet
  tenjin.Initialize("");
  tenjin.LogEvent({"Mine", "Game"}, BRAnalyticsNetworkType::All);
  tenjin.LogEvent({"NotMine", "Game"}, BRAnalyticsNetworkType::NoTenjin);
  tenjin.OnApplicationPause(true);
  tenjin.OnApplicationPause(false);
  tenjin.UpdateUserDidProvideConsent(false);
  tenjin.OnDeferredAppLinkFetched("plumvale://level/3");
  // Initialize accounts for the first three calls, the event addressed to all for sendEvent, the
  // return for a connect, the refusal for optOut and the deep link for the last connect.
  EXPECT_EQ(CallsMade(), (std::vector<std::string>{"getInstance", "optIn", "connect", "sendEvent",
                                                   "connect", "optOut", "connect"}));
  EXPECT_EQ(Names("tenjin", "sendEvent"), std::vector<std::string>{"Mine"});
  EXPECT_EQ(Calls("tenjin", "connect").back()["deferredDeepLink"], "plumvale://level/3");
}

}  // namespace
