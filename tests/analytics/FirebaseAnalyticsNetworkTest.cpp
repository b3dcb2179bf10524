/*
 * Follows events, user properties and breadcrumbs through the Firebase network before and after
 * its client is ready. Init sets off a dependency check whose answer comes from a worker thread
 * and takes effect only when a frame runs. Until then events wait in a cache, which goes out ahead
 * of newer ones. Consent is a separate gate: after a refusal neither waiting nor later events are
 * sent. The cases mostly judge by the calls recorded for the client.
 */
#include "services/analytics/FirebaseAnalyticsNetwork.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "AnalyticsFixture.h"
#include "services/BuildInfo.h"
#include "services/consent/UserConsentManager.h"

namespace {

using Brindle::Analytics::AnalyticsEvent;
using Brindle::Analytics::FirebaseAnalyticsNetwork;
using Brindle::Analytics::FirebaseClient;

class FirebaseAnalyticsNetworkTest : public testing_support::AnalyticsTest {
 protected:
  void Log(const std::string& name) { network.LogEvent(AnalyticsEvent(name, "Game"), 0.0, false); }
  // Frames have to run here, because the worker's answer is taken from the dispatcher's queue;
  // sleeping alone would never make the network ready.
  bool BecomeReady() {
    return FramesUntil([this] { return network.IsInitialized(); });
  }
  std::vector<std::string> Sent() const { return Names("firebase", "logEvent"); }

  // The test framework builds a new fixture for each test, so a refusal or a full cache in this
  // object does not carry over to the next one.
  FirebaseAnalyticsNetwork network;
};

TEST_F(FirebaseAnalyticsNetworkTest, EventsBeforeReadinessGoOutFirstInTheirOrder) {
  network.Init();
  Log("First_Launch");
  Log("App_Launch");
  Log("Game_Start");
  EXPECT_TRUE(Sent().empty());
  ASSERT_TRUE(BecomeReady());
  Log("Game_Complete");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"First_Launch", "App_Launch", "Game_Start",
                                              "Game_Complete"}));
  // Once flushed, the cache is absent rather than empty, and later events go straight to the
  // client.
  EXPECT_FALSE(network.CachedEvents().has_value());
  Log("App_Exit");
  EXPECT_EQ(Sent().back(), "App_Exit");
}

TEST_F(FirebaseAnalyticsNetworkTest, ReadinessIsTakenOnTheMainThreadNotTheClientsWorker) {
  network.Init();
  // The client's worker has answered: its line is written just before it hands the answer on.
  for (int i = 0; i < 20000 && Calls("firebase", "checkAndFixDependencies").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  // The wait ends after 20000 sleeps of 200 microseconds, nominally 4 seconds, so a worker that
  // never answers fails the test here instead of hanging it.
  ASSERT_EQ(Calls("firebase", "checkAndFixDependencies").size(), 1u);
  // The line is written before the answer is handed on. This pause leaves time for the handover,
  // so that readiness wrongly set on the worker's thread would show in the next check.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(network.IsInitialized());  // no frame has run the dispatcher's queue yet
  Log("Game_Start");
  EXPECT_EQ(network.CachedEvents()->size(), 1u);
  Frames(1);
  EXPECT_TRUE(network.IsInitialized());
}

TEST_F(FirebaseAnalyticsNetworkTest, ANetworkThatNeverBecomesReadyKeepsOnlyTheNewestEvents) {
  network.ClientAnswer = FirebaseClient::DependencyStatus::UnavailableMissing;
  network.Init();
  const size_t cap = FirebaseAnalyticsNetwork::MAX_CACHED_EVENTS;
  for (size_t i = 0; i < cap + 3; ++i) Log(fmt::format("E{}", i));
  Frames(3);
  ASSERT_EQ(network.CachedEvents()->size(), cap);
  // Events E0 to E(cap+2) were logged, three more than fit, so E0, E1 and E2 were dropped and E3
  // is now the oldest.
  EXPECT_EQ(network.CachedEvents()->front().Name, "E3");
  EXPECT_EQ(network.CachedEvents()->back().Name, fmt::format("E{}", cap + 2));
  size_t dropLines = 0;
  for (const auto& m : logs.AtLevel(host::LogLevel::Warning))
    dropLines += m.text.find("dropping its oldest cached events") != std::string::npos;
  // Three events were dropped but the warning is written once, so a network that is never ready
  // does not flood the log.
  EXPECT_EQ(dropLines, 1u);
}

TEST_F(FirebaseAnalyticsNetworkTest, AFailedDependencyCheckLeavesItNotReadyAndSaysWhy) {
  network.ClientAnswer = FirebaseClient::DependencyStatus::UnavailableOther;
  network.Init();
  ASSERT_TRUE(
      FramesUntil([this] { return !Calls("firebase", "checkAndFixDependencies").empty(); }));
  // The worker's answer is recorded by now but may still be queued. Without these frames the
  // network would look not ready merely because the failure had not been handled yet.
  Frames(3);
  EXPECT_FALSE(network.IsInitialized());
  Log("Game_Start");
  EXPECT_TRUE(Sent().empty());
  if (Brindle::BuildInfo::IsDebugBuild()) {
    EXPECT_NE(logs.Find(host::LogLevel::Information,
                        "Could not resolve all Firebase dependencies: UnavailableOther"),
              nullptr);
  }
}

TEST_F(FirebaseAnalyticsNetworkTest, ADimensionSetTwiceBeforeReadinessIsSentOnceWithItsLastValue) {
  network.DimensionNames = {"FlightDimension", "Last_IsNoAdsUser"};
  network.Init();
  network.SetCustomDimension(1, "no");
  // Index 1 picks the second name, Last_IsNoAdsUser, and this value replaces the "no" still
  // waiting in the cache.
  network.SetCustomDimension(1, "yes");
  network.SetCustomDimension(9, "nine");  // past the names: its digits
  ASSERT_TRUE(BecomeReady());
  std::map<std::string, std::string> properties;  // the cache is by name, in no fixed order
  for (const auto& line : Calls("firebase", "setUserProperty")) {
    // Storing into the map would hide a second send of the same name, so repeats are caught before
    // the value is stored.
    EXPECT_FALSE(properties.count(line["name"])) << line["name"] << " sent twice";
    properties[line["name"]] = line["value"];
  }
  EXPECT_EQ(properties,
            (std::map<std::string, std::string>{{"Last_IsNoAdsUser", "yes"}, {"9", "nine"}}));
  EXPECT_EQ(Calls("firebase", "setUserId").size(), 1u);
  const auto keys = Calls("crashlytics", "setCustomKey");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0]["key"], "Debug");
  EXPECT_EQ(keys[1]["key"], "Country");
}

TEST_F(FirebaseAnalyticsNetworkTest, ARefusedConsentDropsEventsForTheRestOfTheProcess) {
  network.Init();
  ASSERT_TRUE(BecomeReady());
  Log("Before");
  network.UpdateUserDidProvideConsent(false);
  Log("After");
  // Consenting again does not reopen the network: a refusal holds for as long as the process runs.
  network.UpdateUserDidProvideConsent(true);
  Log("Later");
  EXPECT_EQ(Sent(), std::vector<std::string>{"Before"});
  EXPECT_FALSE(Calls("crashlytics", "setCrashlyticsCollectionEnabled").empty());
}

TEST_F(FirebaseAnalyticsNetworkTest, TheConsentManagersRefusalReachesIt) {
  network.Init();
  ASSERT_TRUE(BecomeReady());
  Brindle::UserConsent::UserConsentManager::UpdateAcceptedCountryCodes("all");
  Brindle::UserConsent::UserConsentManager::UpdateUserProvidedConsent(true);
  Log("Consented");
  // The network is not called directly in this test; the refusal has to reach it through the
  // consent manager.
  Brindle::UserConsent::UserConsentManager::UpdateUserProvidedConsent(false);
  Log("Refused");
  EXPECT_EQ(Sent(), std::vector<std::string>{"Consented"});
}

TEST_F(FirebaseAnalyticsNetworkTest, ARefusalBeforeInitStillOptsOut) {
  network.UpdateUserDidProvideConsent(false);
  network.Init();
  Log("Cached");
  ASSERT_TRUE(BecomeReady());
  Log("After");
  // The early refusal survives Init, so the event logged before readiness is discarded instead of
  // being flushed when the client becomes ready.
  EXPECT_TRUE(Sent().empty());
}

TEST_F(FirebaseAnalyticsNetworkTest, AbsentValuesAndEmptyKeysAreNotSent) {
  network.Init();
  ASSERT_TRUE(BecomeReady());
  // The entry with an empty key and the one without a value are left out, but the event itself
  // still goes; the number 1 is sent as the text "1".
  network.LogEvent(AnalyticsEvent("E", "Game", {{"a", 1}, {"", 2}, {"none", {}}}), 0.0, false);
  const auto sent = Calls("firebase", "logEvent");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["parameters"].dump(), R"({"a":"1"})");
}

TEST_F(FirebaseAnalyticsNetworkTest, BreadcrumbsBeforeReadinessAreLoggedFirstInOrder) {
  network.Init();
  // The one-argument LogEvent is static and writes a Crashlytics breadcrumb, not a Firebase event,
  // yet it too waits for readiness.
  FirebaseAnalyticsNetwork::LogEvent(AnalyticsEvent("A", "Game"));
  FirebaseAnalyticsNetwork::LogEvent(AnalyticsEvent("B", "Game"));
  ASSERT_TRUE(BecomeReady());
  FirebaseAnalyticsNetwork::LogEvent(AnalyticsEvent("C", "Game"));
  std::vector<std::string> messages;
  for (const auto& line : Calls("crashlytics", "log")) messages.push_back(line["message"]);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Name: A Category: Game Data: ", "Name: B Category: Game Data: ",
                          "Name: C Category: Game Data: "}));
}

}  // namespace
