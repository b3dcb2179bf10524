// The country look-up against the program's local data server on a free loopback port, over
// real HTTP and the real preference store, across restarts of the engine on one data
// directory (the cache lives there), with the wall clock fixed.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataServer.h"
#include "host/Json.h"
#include "host/PrefStore.h"
#include "host/WallClock.h"
#include "services/GlobalContext.h"
#include "services/PrefsUtil.h"
#include "services/ServicesFixture.h"
#include "services/consent/CountryFeaturesManager.h"
#include "services/consent/UserConsentManager.h"
#include "services/location/Location.h"
#include "services/location/LocationFeature.h"
#include "services/location/LocationInternal.h"
#include "services/location/OnLocationRequestCompleteEvent.h"
#include "services/networking/Service.h"
#include "services/networking/ServiceSettings.h"
#include "support/CaseNames.h"
#include "support/Environment.h"
#include "support/TempDir.h"

namespace {

using Brindle::PrefsUtil;
using Brindle::Location::Location;
using Brindle::Location::LocationFeature;
using Brindle::Location::LocationInternal;
using Brindle::Location::OnLocationRequestCompleteEvent;
using Brindle::Networking::Service;
using Brindle::Networking::ServiceSettings;
using plumvale::DataServer;
using namespace std::chrono_literals;

const std::filesystem::path CONTENT = PLUMVALE_DEFAULT_CONTENT_DIR;
// This number and the text below must name the same moment: the server sends the text, and the
// checks compare the stored expiry with the number.
constexpr int64_t REFRESH = 1764547200;  // 2025-12-01 00:00:00 UTC
constexpr const char* REFRESH_TEXT = "2025-12-01 00:00:00";
constexpr int64_t DAY = 86400;

// Runs one data server for the whole test, while the engine, the services and the feature can be
// torn down and built again around it. Restart stands for a new run of the game and StartFeature
// for its look-up; a test changes the server's answer or the clock in between to see whether the
// cache or the server is used.
class LocationTest : public testing_support::ServicesTest {
 protected:
  void SetUp() override {
    // Set before the base fixture builds the engine and services, so that they start with Canada
    // as the device's region.
    environment.Set("LC_ALL", "fr_CA.UTF-8");
    ServicesTest::SetUp();
    server = std::make_unique<DataServer>(CONTENT, reports.Path());
    server->SetCountry("DE");
    server->SetRefreshDate(REFRESH_TEXT);
    // The settings are the shipped ones, with just the scheme and the address turned to the local
    // server.
    settings = ServiceSettings::FromConfig(host::ReadJsonFile(CONTENT / "config.json"));
    settings.Scheme = "http";
    // Port 0 asks the system for a free port, and the number it returns goes into the address.
    settings.RootUrl = "127.0.0.1:" + std::to_string(server->Start(0));
    // One day after the refresh date, so an answer cached by a first start is still fresh at a
    // restart unless the test moves the clock.
    SetClock(REFRESH + DAY);
  }
  void TearDown() override {
    // The feature goes before the services and engine it runs on, and the server goes after them,
    // so that it is still there while they shut down.
    feature.reset();
    ServicesTest::TearDown();
    server.reset();
    // The fixed moment is static and would otherwise carry over into later tests.
    host::WallClock::SetFixedNow(std::nullopt);
  }

  static void SetClock(int64_t unixSeconds) {
    host::WallClock::SetFixedNow(host::WallClock::TimePoint(std::chrono::seconds(unixSeconds)));
  }

  // A later run of the game on the same data directory.
  void Restart() {
    // Torn down from the feature to the engine, the reverse of how they were built. The data
    // directory, the server with its request count, and the clock are kept, so what the next run
    // knows comes from the stored preferences.
    feature.reset();
    services.reset();
    engine.reset();
    engine = std::make_unique<host::Engine>(Config(), host::HeadlessBackends());
    services = std::make_unique<Brindle::ServiceStartup>(*engine);
    completions = 0;
    failures.clear();
  }

  // Starts the feature as the game does and runs frames until the look-up has answered one
  // way or the other.
  void StartFeature() {
    completions = 0;
    fetched = 0;
    failures.clear();
    // The listeners are added before Init, because an answer from the cache arrives within that
    // call and would otherwise be missed.
    completed = OnLocationRequestCompleteEvent::AddObserver(
        [this](const OnLocationRequestCompleteEvent&) { ++completions; });
    Location::OnLocationFetched().Add(
        [this](const std::string&, const std::string&) { ++fetched; });
    feature = std::make_unique<LocationFeature>(
        Service::Load(CONTENT / "services" / "LocationService.json", settings));
    feature->Init(Brindle::GlobalContext::Get());
    // Only replies that take frames are seen here: one from the cache came within Init.
    if (LocationInternal* internal = Location::_Location())
      internal->Failed.Add(
          [this](const std::string& error, const std::string&) { failures.push_back(error); });
    // The fetched notice comes after success and failure alike, while completions rise only on
    // success, so waiting for fetched also ends for failed look-ups. A failed assertion here
    // returns from this helper only, and the test body goes on.
    ASSERT_TRUE(FramesUntil([&] { return fetched > 0; }));
  }

  // Counts since the server was made, so requests from before a restart are included.
  size_t Requests() const { return server->RequestCount("LocationService"); }

  testing_support::TempDir reports;
  std::unique_ptr<DataServer> server;
  ServiceSettings settings;
  std::unique_ptr<LocationFeature> feature;
  host::Subscription completed;
  int completions = 0;
  int fetched = 0;
  std::vector<std::string> failures;
  // The device's region: Canada, so a fallback is told from the server's answers.
  testing_support::Environment environment;
};

TEST_F(LocationTest, TheFirstStartAsksTheServerAndKeepsTheAnswer) {
  StartFeature();
  EXPECT_EQ(Requests(), 1u);
  // The country is given out in lower case but stored below as the server sent it.
  EXPECT_EQ(LocationFeature::CurrentLocation(), "de");
  EXPECT_EQ(LocationFeature::InitialLocation(), "de");
  EXPECT_EQ(PrefsUtil::GetString(LocationInternal::CachedLocationKey, ""), "DE");
  EXPECT_EQ(PrefsUtil::GetString(LocationInternal::CachedInitialLocationKey, ""), "DE");
  // The key holds the refresh date itself; the 30 days are added when a later start decides
  // whether to ask.
  EXPECT_EQ(PrefsUtil::GetTimestamp(LocationInternal::ExpirationTimestampKey, 0), REFRESH);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Location::IsRequestCompleted());
  EXPECT_TRUE(failures.empty());
}

// How long after the refresh date the second start happens, and whether it should send a request.
struct RenewalCase {
  const char* name;
  int64_t secondsAfterRefresh;
  bool asks;
};

class LocationRenewalTest : public LocationTest,
                            public ::testing::WithParamInterface<RenewalCase> {};

// Within 30 days of the server's refresh date a start answers from the cache, at once and
// without a request; from then on it asks again.
TEST_P(LocationRenewalTest, ALaterStartAsksOnlyOnceTheMonthIsOver) {
  StartFeature();
  ASSERT_EQ(Requests(), 1u);
  // The server now answers differently from the cache, so the country read at the end tells which
  // of them was used.
  server->SetCountry("FR");
  Restart();
  // Must come before the start, since that is when the age of the cached answer is judged.
  SetClock(REFRESH + GetParam().secondsAfterRefresh);
  StartFeature();
  EXPECT_EQ(Requests(), GetParam().asks ? 2u : 1u);
  EXPECT_EQ(LocationFeature::CurrentLocation(), GetParam().asks ? "fr" : "de");
  // An answer from the cache is announced just like one from the server.
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Location::IsRequestCompleted());
}

// The limit is exact: 2,591,999 seconds after the refresh date the cache still answers, and at
// 2,592,000, which is 30 days, the server is asked.
INSTANTIATE_TEST_SUITE_P(Cache, LocationRenewalTest,
                         ::testing::Values(RenewalCase{"OnTheRefreshDate", 0, false},
                                           RenewalCase{"TwentyNineDaysLater", 29 * DAY, false},
                                           RenewalCase{"OneSecondBeforeTheMonthEnds", 30 * DAY - 1,
                                                       false},
                                           RenewalCase{"ThirtyDaysLater", 30 * DAY, true},
                                           RenewalCase{"AYearLater", 365 * DAY, true}),
                         testing_support::CaseName());

TEST_F(LocationTest, ALaterCountryReplacesTheCurrentOneButNotTheFirst) {
  StartFeature();
  server->SetCountry("FR");
  server->SetRefreshDate("2026-02-01 00:00:00");
  Restart();
  // More than 30 days after the first refresh date, so the second start has to ask and gets the
  // new country.
  SetClock(REFRESH + 31 * DAY);
  StartFeature();
  EXPECT_EQ(Requests(), 2u);
  EXPECT_EQ(LocationFeature::CurrentLocation(), "fr");
  EXPECT_EQ(LocationFeature::InitialLocation(), "de");
  EXPECT_EQ(PrefsUtil::GetString(LocationInternal::CachedLocationKey, ""), "FR");
  EXPECT_EQ(PrefsUtil::GetString(LocationInternal::CachedInitialLocationKey, ""), "DE");
  // The new refresh date, 2026-02-01 00:00:00 UTC, is 62 days after the first one.
  EXPECT_EQ(PrefsUtil::GetTimestamp(LocationInternal::ExpirationTimestampKey, 0), 1769904000);
}

// A way for the look-up to go wrong and the reason that listeners should be given for it.
struct FailureCase {
  const char* name;
  DataServer::Mode mode;
  const char* reply;  // the look-up's body; empty: the server's usual one
  const char* reason;
};

class LocationFailureTest : public LocationTest,
                            public ::testing::WithParamInterface<FailureCase> {};

// Every failed look-up leaves the device region as the current country, announces nothing
// and caches nothing.
TEST_P(LocationFailureTest, AFailedLookUpFallsBackToTheDeviceRegion) {
  const FailureCase& c = GetParam();
  server->SetMode(c.mode);
  server->SetLocationReply(c.reply);
  StartFeature();
  EXPECT_EQ(Requests(), 1u);
  // A fatal check, since the next line reads the first element.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], c.reason);
  EXPECT_EQ(LocationFeature::CurrentLocation(), "ca");
  EXPECT_EQ(LocationFeature::InitialLocation(), "");
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(Location::IsRequestCompleted());
  EXPECT_FALSE(host::Prefs::HasKey(LocationInternal::CachedLocationKey));
  EXPECT_FALSE(host::Prefs::HasKey(LocationInternal::CachedInitialLocationKey));
}

// A status other than ok is refused even with a good code beside it, and a missing status gets the
// same reason as a missing code. A message that is not text, like the 7, still makes a failure,
// but one with an empty reason. The last two rows leave the body alone and make the server itself
// answer with an error.
INSTANTIATE_TEST_SUITE_P(
    Replies, LocationFailureTest,
    ::testing::Values(
        FailureCase{"StatusNotOk", DataServer::Mode::Answer,
                    R"({"status":"fail","result":{"countryCode":"DE"}})", "Unknown Error"},
        FailureCase{"NoStatus", DataServer::Mode::Answer, R"({"result":{"countryCode":"DE"}})",
                    "No Country Code Found"},
        FailureCase{"OkWithoutCode", DataServer::Mode::Answer, R"({"status":"ok","result":{}})",
                    "No Country Code Found"},
        FailureCase{"EmptyCode", DataServer::Mode::Answer,
                    R"({"status":"ok","result":{"countryCode":""}})", "No Country Code Found"},
        FailureCase{"ErrorObject", DataServer::Mode::Answer,
                    R"({"error":{"message":"Quota exceeded"}})", "Quota exceeded"},
        FailureCase{"ErrorWithoutText", DataServer::Mode::Answer, R"({"error":{"message":7}})", ""},
        FailureCase{"NotAnObject", DataServer::Mode::Answer, R"(["DE"])", "Unreadable reply"},
        FailureCase{"ErrorTextForm", DataServer::Mode::ErrorReply, "", "Service unavailable"},
        FailureCase{"ServerFails", DataServer::Mode::Fail, "",
                    "HTTP/1.1 500 Internal Server Error"}),
    testing_support::CaseName());

// With the first country known, a failure still passes it on.
TEST_F(LocationTest, AFailureAfterAnAnswerKeepsTheFirstCountry) {
  StartFeature();
  server->SetLocationReply(R"({"status":"down"})");
  Restart();
  // Past the 30 days, so the cached answer no longer serves and the failing server is really
  // asked.
  SetClock(REFRESH + 40 * DAY);
  StartFeature();
  EXPECT_EQ(failures, std::vector<std::string>{"Unknown Error"});
  // The expired DE is not used for the current country, which falls back to the device region; the
  // first country does not expire.
  EXPECT_EQ(LocationFeature::CurrentLocation(), "ca");
  EXPECT_EQ(LocationFeature::InitialLocation(), "de");
}

// A refresh date without a code moves the expiry: the next starts keep the older code, and
// with no code ever received they fall back to the device region rather than to no country.
TEST_F(LocationTest, ARefreshDateWithoutACodeMovesTheExpiryOnly) {
  // The reply is accepted for its date although it names no country.
  server->SetLocationReply(R"({"status":"ok","result":{"refreshDate":"2025-12-01 00:00:00"}})");
  StartFeature();
  EXPECT_EQ(PrefsUtil::GetTimestamp(LocationInternal::ExpirationTimestampKey, 0), REFRESH);
  EXPECT_EQ(LocationFeature::CurrentLocation(), "ca");

  Restart();
  // The clock is still one day after the stored date, so this start sends nothing. It has no code
  // to give either, so it answers with the device region and does not count as completed.
  StartFeature();
  EXPECT_EQ(Requests(), 1u) << "within the month nothing is asked";
  EXPECT_EQ(LocationFeature::CurrentLocation(), "ca");
  EXPECT_FALSE(Location::IsRequestCompleted());

  // An empty reply brings back the server's usual answer, with the code and the first refresh
  // date.
  server->SetLocationReply("");
  Restart();
  // Exactly 30 days on, so this start sends the second request and caches DE.
  SetClock(REFRESH + 30 * DAY);
  StartFeature();
  EXPECT_EQ(LocationFeature::CurrentLocation(), "de");
  server->SetLocationReply(R"({"status":"ok","result":{"refreshDate":"2026-01-15 00:00:00"}})");
  Restart();
  // Day 60 is past the limit again, so the third request goes out and brings only a date,
  // 2026-01-15, which is day 45.
  SetClock(REFRESH + 60 * DAY);
  StartFeature();
  Restart();
  // Counted from day 45, day 60 is only 15 days old, so this start answers from the cache and the
  // total stays at three requests.
  StartFeature();
  EXPECT_EQ(Requests(), 3u);
  EXPECT_EQ(LocationFeature::CurrentLocation(), "de") << "the older code, from the cache";
}

TEST_F(LocationTest, AnUnreadableRefreshDateLeavesTheExpiryAlone) {
  server->SetRefreshDate("next month");
  StartFeature();
  EXPECT_EQ(LocationFeature::CurrentLocation(), "de");
  // Without a stored expiry the cached country is not taken as fresh, which is why the restart
  // below asks again.
  EXPECT_FALSE(host::Prefs::HasKey(LocationInternal::ExpirationTimestampKey));
  Restart();
  StartFeature();
  EXPECT_EQ(Requests(), 2u) << "asked again at the next start";
}

TEST_F(LocationTest, WithoutARegionInTheLocaleTheCountryStaysUs) {
  environment.Set("LC_ALL", "C");
  // LANG is cleared as well, since it is the usual fallback for the locale and could bring a
  // region back.
  environment.Set("LANG", std::nullopt);
  // The fixture built the engine and services under the Canadian locale, so they are built again
  // under the new one.
  Restart();
  // With no answer from the server, no cache and no region, the built-in country is the one left.
  server->SetMode(DataServer::Mode::Fail);
  StartFeature();
  EXPECT_EQ(LocationFeature::CurrentLocation(), "us");
}

// The game's start: the run-wide object's features, from the shipped content, look the country
// up and then give the consent manager its countries.
TEST_F(LocationTest, TheStartLooksTheCountryUpThenSetsTheConsentCountries) {
  // This start reads its own settings from the content directory instead of using the fixture's,
  // so the environment is what points it at the test server.
  environment.Set("PLUMVALE_SERVICE_SCHEME", "http");
  environment.Set("PLUMVALE_SERVICE_ROOT", settings.RootUrl);
  Plumvale::CountryFeaturesManager::AddTo(*services->RunWideObject(), CONTENT);
  Frames(1);
  const auto& codes =
      Brindle::UserConsent::UserConsentManager::SharedInstance().AcceptedCountryCodes;
  ASSERT_TRUE(codes.has_value()) << "the consent feature started";
  // After one frame the consent countries are in place but the reply has not been taken in, so the
  // answer still follows the device region. It turns to true below, once the server's DE has
  // replaced ca.
  EXPECT_FALSE(Brindle::UserConsent::UserConsentManager::GetIsUserAffectedByGDPR())
      << "the device region (ca) holds until the reply";
  ASSERT_TRUE(FramesUntil([] { return Location::IsRequestCompleted(); }));
  EXPECT_EQ(Requests(), 1u);
  EXPECT_EQ(LocationFeature::CurrentLocation(), "de");
  EXPECT_TRUE(Brindle::UserConsent::UserConsentManager::GetIsUserAffectedByGDPR());
}

// A date text and the UTC seconds it should give, or no value if the text must be refused.
struct DateCase {
  const char* name;
  const char* text;
  std::optional<int64_t> timestamp;
};

class RefreshDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(RefreshDateTest, ParsesTheServersFormsAsUtc) {
  const std::optional<Brindle::Utility::DateTimeUtil::Date> date =
      LocationInternal::ParseDate(GetParam().text);
  // Fatal on a mismatch, so that the expected value is read below only when there is one.
  ASSERT_EQ(date.has_value(), GetParam().timestamp.has_value());
  if (date) {
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(date->time_since_epoch()).count(),
              *GetParam().timestamp);
  }
}

// Text without an offset is read as UTC: 06:30:15 is 6 * 3600 + 30 * 60 + 15 = 23415 seconds into
// the day. An offset is taken away, so 02:00 at +02:00 and 19:00 the evening before at -05:00 are
// both midnight UTC. The slashed form puts the month first. The whole text has to fit a form and
// name a real date, so 29 February passes in 2028 but not in 2025, and words after a good date
// spoil it.
INSTANTIATE_TEST_SUITE_P(
    Forms, RefreshDateTest,
    ::testing::Values(DateCase{"DateAndTime", "2025-12-01 00:00:00", REFRESH},
                      DateCase{"IsoWithT", "2025-12-01T06:30:15", REFRESH + 23415},
                      DateCase{"FractionDropped", "2025-12-01 00:00:01.875", REFRESH + 1},
                      DateCase{"Zulu", "2025-12-01T00:00:00Z", REFRESH},
                      DateCase{"OffsetApplied", "2025-12-01T02:00:00+02:00", REFRESH},
                      DateCase{"NegativeOffset", "2025-11-30T19:00:00-05:00", REFRESH},
                      DateCase{"DateAlone", "2025-12-01", REFRESH},
                      DateCase{"InvariantForm", "12/01/2025 00:00:00", REFRESH},
                      DateCase{"LeapDay", "2028-02-29 00:00:00", 1835395200},
                      DateCase{"NoSuchDay", "2025-02-29 00:00:00", std::nullopt},
                      DateCase{"HourOutOfRange", "2025-12-01 24:00:00", std::nullopt},
                      DateCase{"SignedField", "2025-12--1 00:00:00", std::nullopt},
                      DateCase{"TrailingText", "2025-12-01 00:00:00 soon", std::nullopt},
                      DateCase{"Words", "tomorrow", std::nullopt},
                      DateCase{"Empty", "", std::nullopt}),
    testing_support::CaseName());

}  // namespace
