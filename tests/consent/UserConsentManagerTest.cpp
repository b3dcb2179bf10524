// The consent manager against the real preference store of a headless engine: which providers
// hear an answer in and outside the listed countries, and the permanent opt-out.

#include "services/consent/UserConsentManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Errors.h"
#include "host/PrefStore.h"
#include "services/PrefsUtil.h"
#include "services/consent/ConsentFeature.h"
#include "services/location/LocationFeature.h"
#include "support/CaseNames.h"
#include "support/EngineFixture.h"

namespace {

using Brindle::Location::LocationFeature;
using Brindle::UserConsent::IUserConsent;
using Brindle::UserConsent::UserConsentManager;

// A provider that keeps every answer it is told.
class RecordingProvider : public IUserConsent {
 public:
  // Appends instead of keeping the latest value, so the tests can check how many times a provider
  // was told as well as what it heard.
  void UpdateUserDidProvideConsent(bool didProvideConsent) override {
    told.push_back(didProvideConsent);
  }
  std::vector<bool> told;
};

// Registers two providers before a test body runs, so a test can show that an answer reaches both
// of them and not just the first one found. No country codes are set here; a test that sends an
// answer must set them first, because the manager throws without them.
class UserConsentManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The manager keeps plain pointers in registration order, and the test of repeated
    // registration compares its list against first, second and then its own third.
    UserConsentManager::AddGDPRCompliatProvider(&first);
    UserConsentManager::AddGDPRCompliatProvider(&second);
  }

  RecordingProvider first;
  RecordingProvider second;
};

struct ConsentCase {
  const char* name;
  const char* codes;
  // Matching ignores the case of this value but not stray characters in the codes: "FR" matches
  // "de,fr", while "fr" does not match "de, fr".
  const char* country;  // as the look-up holds it; compared lower-cased
  bool answer;
  bool told;  // whether the providers hear the answer
};

class ConsentCountryTest : public UserConsentManagerTest,
                           public ::testing::WithParamInterface<ConsentCase> {};

// The codes and the location go in before the answer, since the decision to tell the providers is
// made while the answer is being handled.
TEST_P(ConsentCountryTest, ProvidersHearTheAnswerOnlyWhereTheRulesApply) {
  const ConsentCase& c = GetParam();
  UserConsentManager::UpdateAcceptedCountryCodes(c.codes);
  LocationFeature::SetCurrentLocation(c.country);
  UserConsentManager::UpdateUserProvidedConsent(c.answer);
  // The opted-out status follows the answer in any country. A refusal from "us" with codes "de,fr"
  // still sets it to true, although no provider hears of it.
  EXPECT_EQ(UserConsentManager::GetUserOptedOutStatus(), !c.answer);
  // The braces build a list holding the one answer, so a provider that was told twice would fail
  // the comparison as well.
  const std::vector<bool> expected = c.told ? std::vector<bool>{c.answer} : std::vector<bool>{};
  EXPECT_EQ(first.told, expected);
  EXPECT_EQ(second.told, expected);
}

// The codes are split at the commas and the pieces kept as they are: "de, fr" gives "de" and "
// fr", and the second does not equal "fr". The piece "all" lifts the country check wherever it
// stands in the list, so "de,all" reaches a user in "jp".
INSTANTIATE_TEST_SUITE_P(
    Countries, ConsentCountryTest,
    ::testing::Values(ConsentCase{"RefusalInListedCountry", "de,fr", "de", false, true},
                      ConsentCase{"GrantInListedCountry", "de,fr", "de", true, true},
                      ConsentCase{"CountryComparedLowerCased", "de,fr", "FR", false, true},
                      ConsentCase{"RefusalOutsideTheList", "de,fr", "us", false, false},
                      ConsentCase{"GrantOutsideTheList", "de,fr", "us", true, false},
                      ConsentCase{"AllMeansEveryCountry", "all", "us", false, true},
                      ConsentCase{"AllAmongOtherCodes", "de,all", "jp", true, true},
                      ConsentCase{"CodesAreNotTrimmed", "de, fr", "fr", false, false}),
    testing_support::CaseName());

// An ordinary refusal from "us" would reach nobody with these codes. The permanent one skips the
// country check, so both providers hear a single false.
TEST_F(UserConsentManagerTest, APermanentOptOutReachesEveryProviderAtOnceOutsideTheList) {
  UserConsentManager::UpdateAcceptedCountryCodes("de,fr");
  LocationFeature::SetCurrentLocation("us");
  UserConsentManager::PermanentlyOptOutUser();
  EXPECT_TRUE(UserConsentManager::GetUserOptedOutStatus());
  EXPECT_EQ(first.told, std::vector<bool>{false});
  EXPECT_EQ(second.told, std::vector<bool>{false});
  // Reads the flag from the preferences themselves, because the status alone could be held in
  // memory and be lost with the run.
  EXPECT_TRUE(Brindle::PrefsUtil::GetBool(UserConsentManager::PermanentlyOptedOutKey, false));
}

// Once the flag is set, a grant is turned into a refusal and the country no longer matters: even
// "us", which is not listed, leads to the providers being told.
TEST_F(UserConsentManagerTest, AfterAPermanentOptOutAGrantIsARefusalEverywhere) {
  UserConsentManager::UpdateAcceptedCountryCodes("de,fr");
  LocationFeature::SetCurrentLocation("de");
  UserConsentManager::PermanentlyOptOutUser();
  for (const char* country : {"de", "us"}) {
    LocationFeature::SetCurrentLocation(country);
    UserConsentManager::UpdateUserProvidedConsent(true);
    EXPECT_TRUE(UserConsentManager::GetUserOptedOutStatus()) << country;
  }
  // One false comes from the opt-out itself, one from the grant in "de" and one from the grant in
  // "us".
  EXPECT_EQ(first.told, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(second.told, first.told);
}

TEST_F(UserConsentManagerTest, AProviderAddedAfterAPermanentOptOutHearsItAtOnce) {
  UserConsentManager::UpdateAcceptedCountryCodes("de,fr");
  LocationFeature::SetCurrentLocation("us");
  UserConsentManager::PermanentlyOptOutUser();
  RecordingProvider later;
  UserConsentManager::AddGDPRCompliatProvider(&later);
  // No answer is sent after the registration, so this false can only come from adding the
  // provider.
  EXPECT_EQ(later.told, std::vector<bool>{false});
}

// The opt-out is kept in the store: a later run, with a fresh manager, holds it from its start
// and tells every provider as it registers, before any consent answer.
TEST_F(UserConsentManagerTest, APermanentOptOutOutlivesTheRun) {
  UserConsentManager::UpdateAcceptedCountryCodes("de");
  UserConsentManager::PermanentlyOptOutUser();
  // The old engine has to go first: assigning directly would build the new one while the old one
  // was still alive, and the two runs would overlap.
  engine.reset();
  engine = std::make_unique<host::Engine>(Config(), host::HeadlessBackends());

  RecordingProvider early;
  UserConsentManager::AddGDPRCompliatProvider(&early);
  EXPECT_EQ(early.told, std::vector<bool>{false});
  Brindle::UserConsent::ConsentFeature feature;
  // The new run starts without codes, and the grant sent further down would throw if Init did not
  // supply them.
  feature.AcceptedCountryCodes = "de";
  feature.Init(nullptr);
  EXPECT_TRUE(UserConsentManager::GetUserOptedOutStatus());
  RecordingProvider late;
  UserConsentManager::AddGDPRCompliatProvider(&late);
  EXPECT_EQ(late.told, std::vector<bool>{false});

  UserConsentManager::UpdateUserProvidedConsent(true);
  EXPECT_TRUE(UserConsentManager::GetUserOptedOutStatus());
  // The first false was heard at registration and the second is the grant turned into a refusal.
  // Init adds none of its own, or the early provider would hold three.
  EXPECT_EQ(early.told, (std::vector<bool>{false, false}));
  EXPECT_EQ(late.told, early.told);
}

struct FeatureCase {
  const char* name;
  bool enabled;
  const char* codes;
  // An empty optional means that the manager's list was never set, which it treats differently
  // from a list that is set but has no entries.
  std::optional<std::vector<std::string>> expected;
};

class ConsentFeatureTest : public UserConsentManagerTest,
                           public ::testing::WithParamInterface<FeatureCase> {};

// Init hands the codes over only if the feature is enabled, and returns the feature itself in
// either case. Setting the codes is not an answer, so the opted-out status stays false.
TEST_P(ConsentFeatureTest, GivesTheManagerItsCountriesWhenEnabled) {
  Brindle::UserConsent::ConsentFeature feature;
  feature.SetIsEnabled(GetParam().enabled);
  feature.AcceptedCountryCodes = GetParam().codes;
  EXPECT_EQ(&feature.Init(nullptr), &feature);
  EXPECT_EQ(UserConsentManager::SharedInstance().AcceptedCountryCodes, GetParam().expected);
  EXPECT_FALSE(UserConsentManager::GetUserOptedOutStatus());
}

INSTANTIATE_TEST_SUITE_P(Features, ConsentFeatureTest,
                         ::testing::Values(FeatureCase{"Enabled", true, "at,de",
                                                       std::vector<std::string>{"at", "de"}},
                                           FeatureCase{"Disabled", false, "at,de", std::nullopt},
                                           FeatureCase{"NoCodesAuthored", true, "", std::nullopt}),
                         testing_support::CaseName());

TEST_F(UserConsentManagerTest, AProviderAddedTwiceIsKeptAndLoggedOnce) {
  // Created after SetUp has registered first and second, so the lines counted below belong to the
  // registrations made in this test.
  const testing_support::LogRecorder log;
  RecordingProvider third;
  UserConsentManager::AddGDPRCompliatProvider(&third);
  UserConsentManager::AddGDPRCompliatProvider(&third);
  UserConsentManager::AddGDPRCompliatProvider(&first);
  Frames(1);
  EXPECT_EQ(UserConsentManager::SharedInstance().Providers,
            (std::vector<IUserConsent*>{&first, &second, &third}));
  size_t lines = 0;
  for (const host::LogMessage& message : log.Messages()) {
    if (message.text.starts_with("Added to User Consent: ")) {
      ++lines;
      EXPECT_NE(message.text.find("RecordingProvider"), std::string::npos) << message.text;
    }
  }
  // Three calls give one line: adding third again and adding first again are both ignored.
  EXPECT_EQ(lines, 1u);

  // With "all" the test needs no location for the answer to reach the providers.
  UserConsentManager::UpdateAcceptedCountryCodes("all");
  UserConsentManager::UpdateUserProvidedConsent(true);
  EXPECT_EQ(third.told, std::vector<bool>{true}) << "told once, not once per registration";
}

// A refusal is sent because the status starts as false: a grant would leave it false even if it
// were accepted, and the checks would prove nothing.
TEST_F(UserConsentManagerTest, AnswersBeforeTheCodesAreSetAreRefusedAndChangeNothing) {
  try {
    UserConsentManager::UpdateUserProvidedConsent(false);
    FAIL() << "accepted without codes";
  } catch (const host::Error& e) {
    EXPECT_STREQ(e.what(),
                 "No country codes set! Make sure to call the updatedAcceptedCountryCodes: "
                 "method at least once.");
  }
  // The permanent opt-out needs codes too, and throws before it changes the status, writes its key
  // or tells a provider.
  EXPECT_THROW(UserConsentManager::PermanentlyOptOutUser(), host::Error);
  EXPECT_FALSE(UserConsentManager::GetUserOptedOutStatus());
  EXPECT_FALSE(host::Prefs::HasKey(UserConsentManager::PermanentlyOptedOutKey));
  EXPECT_TRUE(first.told.empty());

  // Puts an empty list in place directly, which is a different state from an unset one and has its
  // own error message.
  UserConsentManager::SharedInstance().AcceptedCountryCodes.emplace();
  try {
    UserConsentManager::UpdateUserProvidedConsent(false);
    FAIL() << "accepted with an empty list";
  } catch (const host::Error& e) {
    EXPECT_STREQ(e.what(),
                 "Country code array is empty! Make sure you are passing valid data in the "
                 "updatedAcceptedCountryCodes: method");
  }
  EXPECT_FALSE(UserConsentManager::GetUserOptedOutStatus());
}

struct AffectedCase {
  const char* name;
  const char* codes;
  const char* country;
  bool affected;
};

class AffectedByRulesTest : public UserConsentManagerTest,
                            public ::testing::WithParamInterface<AffectedCase> {};

// Sends no answer: whether a user is affected depends on the codes and the location alone.
TEST_P(AffectedByRulesTest, TheCurrentCountryIsLookedUpInTheCodes) {
  UserConsentManager::UpdateAcceptedCountryCodes(GetParam().codes);
  LocationFeature::SetCurrentLocation(GetParam().country);
  EXPECT_EQ(UserConsentManager::GetIsUserAffectedByGDPR(), GetParam().affected);
}

INSTANTIATE_TEST_SUITE_P(Countries, AffectedByRulesTest,
                         ::testing::Values(AffectedCase{"Listed", "at,de,fr", "de", true},
                                           AffectedCase{"UpperCaseCountry", "at,de", "DE", true},
                                           AffectedCase{"NotListed", "at,de", "us", false},
                                           // "all" tells the providers; it names no country
                                           AffectedCase{"AllIsNoCountry", "all", "us", false},
                                           AffectedCase{"EmptyPieceKept", "de,,fr", "", true}),
                         testing_support::CaseName());

// Asking this question without codes gives a plain false, whereas sending an answer in the same
// state throws.
TEST_F(UserConsentManagerTest, NoCountryIsAffectedBeforeTheCodesAreSet) {
  EXPECT_FALSE(UserConsentManager::GetIsUserAffectedByGDPR());
}

}  // namespace
