/*
 * Sends events through the analytics manager and checks which networks receive them and in what
 * form. Some tests use the game's three networks and read back the JSONL files their clients
 * write; others use a KeepingNetwork, which records events in memory. Between them they cover the
 * choice by mask, the enabled and logging switches, the override flag and the separate copy for
 * each network.
 */
#include "analytics/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "support/CaseNames.h"

#include <memory>
#include <string>
#include <vector>

#include "AnalyticsFixture.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "services/analytics/FirebaseAnalyticsNetwork.h"
#include "services/analytics/LocalyticsAnalyticsNetwork.h"
#include "services/analytics/TenjinAnalyticsNetwork.h"

namespace {

using Brindle::Analytics::AnalyticsEvent;
using Brindle::Analytics::AnalyticsNetwork;
using Brindle::Analytics::BRAnalyticsNetworkType;
using Plumvale::AnalyticsManager;

// A network that keeps what it receives and then scribbles on it.
class KeepingNetwork : public AnalyticsNetwork {
 public:
  void Init() override { ++inits; }
  std::vector<std::string> received;
  int inits = 0;

 protected:
  // The text is kept before the write, so `received` shows the event as it arrived. The write then
  // replaces "k"; if networks shared one map, the next network or the caller would see "changed".
  void LogEventImpl(const AnalyticsEvent& event, double customerValueIncrease) override {
    received.push_back(event.ToString());
    const_cast<AnalyticsEvent&>(event).EventData().Set("k", std::string("changed"));
  }
};

class AnalyticsManagerTest : public testing_support::AnalyticsTest {
 protected:
  // The three networks of the game, in its order, with the manager made over them.
  AnalyticsManager& Make(std::vector<std::shared_ptr<AnalyticsNetwork>> networks) {
    auto& object = host::CreateObject("AnalyticsManager");
    return object.AddConfigured<AnalyticsManager>(
        [&](AnalyticsManager& m) { m.Networks = std::move(networks); });
  }
  // Waits until Firebase reports itself initialised, so that a test can log straight away and
  // expect the event in its file. The member `firebase` shares ownership with the manager and lets
  // the wait poll the network.
  AnalyticsManager& MakeGame() {
    firebase = std::make_shared<Brindle::Analytics::FirebaseAnalyticsNetwork>();
    auto localytics = std::make_shared<Brindle::Analytics::LocalyticsAnalyticsNetwork>();
    auto tenjin = std::make_shared<Brindle::Analytics::TenjinAnalyticsNetwork>();
    // A recognisable text, which the last test searches for in the client's file.
    tenjin->ApiKey = "TESTKEY";
    AnalyticsManager& manager = Make({firebase, localytics, tenjin});
    EXPECT_TRUE(FramesUntil([this] { return firebase->IsInitialized(); }));
    return manager;
  }
  // Which clients received the event named `name`.
  std::vector<std::string> Receivers(const std::string& name) const {
    // The result follows the order of `sends`, so expected lists must name firebase, localytics
    // and tenjin in that order. A client that got the event twice is listed twice, which makes a
    // duplicate send fail the comparison.
    std::vector<std::string> clients;
    // Each client records a send under a call name of its own, so the lookup needs the pair.
    const std::pair<const char*, const char*> sends[] = {
        {"firebase", "logEvent"}, {"localytics", "tagEvent"}, {"tenjin", "sendEvent"}};
    for (const auto& [client, call] : sends) {
      for (const std::string& sent : Names(client, call)) {
        if (sent == name) clients.push_back(client);
      }
    }
    return clients;
  }

  std::shared_ptr<Brindle::Analytics::FirebaseAnalyticsNetwork> firebase;
};

struct MaskCase {
  const char* name;
  BRAnalyticsNetworkType mask;
  std::vector<std::string> receivers;
};

class AnalyticsManagerMaskTest : public AnalyticsManagerTest,
                                 public ::testing::WithParamInterface<MaskCase> {};

// The override flag is false, so the mask is tested together with the networks' normal logging
// state.
TEST_P(AnalyticsManagerMaskTest, AnEventReachesTheNetworksOfItsMask) {
  AnalyticsManager& manager = MakeGame();
  const AnalyticsEvent event("Probe", "Game", {{"k", 1}});
  manager.LogEvent(&event, GetParam().mask, false);
  EXPECT_EQ(Receivers("Probe"), GetParam().receivers);
}

// NoTenjin and Tenjin split the three networks between them. The last case joins two flags that
// match none of the three, so an empty list is the right result and not a failed send.
INSTANTIATE_TEST_SUITE_P(
    Masks, AnalyticsManagerMaskTest,
    ::testing::Values(
        MaskCase{"NoTenjin", BRAnalyticsNetworkType::NoTenjin, {"firebase", "localytics"}},
        MaskCase{"Tenjin", BRAnalyticsNetworkType::Tenjin, {"tenjin"}},
        MaskCase{"All", BRAnalyticsNetworkType::All, {"firebase", "localytics", "tenjin"}},
        MaskCase{"Firebase", BRAnalyticsNetworkType::Firebase, {"firebase"}},
        MaskCase{"SessionLogAndFacebook",
                 BRAnalyticsNetworkType::SessionLog | BRAnalyticsNetworkType::Facebook,
                 {}}),
    testing_support::CaseName());

TEST_F(AnalyticsManagerTest, ADisabledNetworkIsNeverInitialisedNorSentTo) {
  auto off = std::make_shared<KeepingNetwork>();
  // Set before the manager is made, since the test also expects that Init is not called.
  off->IsEnabled = false;
  off->type = BRAnalyticsNetworkType::Localytics;
  AnalyticsManager& manager = Make({off});
  const AnalyticsEvent event("E", "Game");
  // The override is true here and still does not reach the network: it lifts the logging switch,
  // not IsEnabled.
  manager.LogEvent(&event, BRAnalyticsNetworkType::All, true);
  EXPECT_EQ(off->inits, 0);
  EXPECT_TRUE(off->received.empty());
  EXPECT_TRUE(manager.EnabledNetworks().empty());
}

// The same event is sent twice with just the override changed, so the count going from 0 to 1
// comes from that flag. The null event is sent with the override on, so the switch cannot be what
// stops it.
TEST_F(AnalyticsManagerTest, LoggingSwitchedOffStopsEventsUnlessOverridden) {
  auto network = std::make_shared<KeepingNetwork>();
  network->type = BRAnalyticsNetworkType::Localytics;
  AnalyticsManager& manager = Make({network});
  manager.SetLoggingEnabled(BRAnalyticsNetworkType::Localytics, false);
  const AnalyticsEvent event("E", "Game");
  manager.LogEvent(&event, BRAnalyticsNetworkType::All, false);
  EXPECT_TRUE(network->received.empty());
  manager.LogEvent(&event, BRAnalyticsNetworkType::All, true);
  EXPECT_EQ(network->received.size(), 1u);
  manager.LogEvent(nullptr, BRAnalyticsNetworkType::All, true);  // ignored
  EXPECT_EQ(network->received.size(), 1u);
}

TEST_F(AnalyticsManagerTest, EachNetworkGetsACopyOfItsOwn) {
  auto first = std::make_shared<KeepingNetwork>();
  auto second = std::make_shared<KeepingNetwork>();
  // Both networks have the same type, so one mask selects both and the second receives the event
  // after the first has written to its copy.
  first->type = second->type = BRAnalyticsNetworkType::Localytics;
  AnalyticsManager& manager = Make({first, second});
  const AnalyticsEvent event("E", "Game", {{"k", 1}});
  manager.LogEvent(&event, BRAnalyticsNetworkType::Localytics, false);
  EXPECT_EQ(first->received, std::vector<std::string>{"Name: E Category: Game Data: k : 1"});
  // Had the copy been shared, the second text would end in "k : changed".
  EXPECT_EQ(second->received, first->received);
  // The caller's event must keep its integer 1 as well.
  EXPECT_EQ(std::get<int32_t>(*event.EventData().Find("k")), 1);
}

TEST_F(AnalyticsManagerTest, TheAttributionClientGetsTheNameAloneAndTheTaggingClientTexts) {
  AnalyticsManager& manager = MakeGame();
  AnalyticsEvent event("E", "Game", {{"n", 3}, {"t", std::string("x")}});
  // The increase of 4 is set on the event but must not arrive: the tagging client's line is
  // expected to carry 0.
  event.CustomerValueIncrease = 4.0f;
  manager.LogEvent(&event, BRAnalyticsNetworkType::All, false);
  const auto tagged = Calls("localytics", "tagEvent");
  // Fatal, because the lines below index the first element.
  ASSERT_EQ(tagged.size(), 1u);
  // The integer 3 arrives as the text "3"; this client takes attribute values as strings.
  EXPECT_EQ(tagged[0]["attributes"].dump(), R"({"n":"3","t":"x"})");
  EXPECT_EQ(tagged[0]["customerValueIncrease"], 0);
  const auto sent = Calls("tenjin", "sendEvent");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 3u);  // time, call, name
  // The key stays out of the file.
  EXPECT_EQ(host::Files::ReadText(dataDir.Path() / "analytics" / "tenjin.jsonl")->find("TESTKEY"),
            std::string::npos);
}

}  // namespace
