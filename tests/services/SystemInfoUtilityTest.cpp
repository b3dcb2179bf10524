// The device texts: the region a locale names, the distribution of an os-release file, and
// what a real run reads from its environment and from this machine.

#include "services/SystemInfoUtility.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/CaseNames.h"
#include "support/EngineFixture.h"
#include "support/Environment.h"

namespace {

using Brindle::SystemInfoUtility;

struct LocaleCase {
  const char* name;
  const char* locale;
  const char* region;
};

class RegionOfLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

// The region comes back in upper case whatever the locale's own case, and is an empty string, not
// an error, when no region can be read.
TEST_P(RegionOfLocaleTest, TheTwoLettersAfterTheUnderscore) {
  EXPECT_EQ(SystemInfoUtility::RegionOfLocale(GetParam().locale), GetParam().region);
}

// The codeset after "." and the modifier after "@" are ignored: "ca_ES.UTF-8@valencia" gives "ES".
// An underscore alone is not enough, since "es_419.UTF-8" has digits after it and gives "".
INSTANTIATE_TEST_SUITE_P(
    Locales, RegionOfLocaleTest,
    ::testing::Values(LocaleCase{"WithCodeset", "de_DE.UTF-8", "DE"},
                      LocaleCase{"Plain", "en_US", "US"},
                      LocaleCase{"WithModifier", "sr_RS@latin", "RS"},
                      LocaleCase{"CodesetAndModifier", "ca_ES.UTF-8@valencia", "ES"},
                      LocaleCase{"LowerCaseRegion", "pt_br.utf8", "BR"}, LocaleCase{"C", "C", ""},
                      LocaleCase{"CUtf8", "C.UTF-8", ""}, LocaleCase{"Posix", "POSIX", ""},
                      LocaleCase{"LanguageOnly", "en", ""},
                      LocaleCase{"NumericRegion", "es_419.UTF-8", ""}, LocaleCase{"Empty", "", ""}),
    testing_support::CaseName());

struct EnvironmentCase {
  const char* name;
  // nullopt removes the variable, while "" sets it to an empty text; the cases need both states.
  std::optional<std::string> lcAll;
  std::optional<std::string> lang;
  const char* region;
};

// Region keeps its first answer for a run, so each case gets an engine of its own from
// EngineTest::SetUp.
class RegionTest : public testing_support::EngineTest,
                   public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(RegionTest, TheLocaleOfTheEnvironmentElseUs) {
  // Both variables are set, or cleared, before the first call to Region, so nothing from the
  // machine's own locale leaks in. The destructor puts the old values back at the end of the body,
  // before TearDown drops the engine.
  testing_support::Environment environment;
  environment.Set("LC_ALL", GetParam().lcAll);
  environment.Set("LANG", GetParam().lang);
  EXPECT_EQ(SystemInfoUtility::Region(), GetParam().region);
}

// An empty LC_ALL passes the choice on to LANG, but "C" does not: it names no region, so the
// answer is the fallback "US" even with a German LANG.
INSTANTIATE_TEST_SUITE_P(
    Environments, RegionTest,
    ::testing::Values(EnvironmentCase{"LcAllFirst", "fr_FR.UTF-8", "de_DE.UTF-8", "FR"},
                      EnvironmentCase{"LangAlone", std::nullopt, "de_DE.UTF-8", "DE"},
                      EnvironmentCase{"EmptyLcAllIsUnset", "", "it_IT.UTF-8", "IT"},
                      // LC_ALL=C sets every category, so LANG has no say
                      EnvironmentCase{"LcAllC", "C", "de_DE.UTF-8", "US"},
                      EnvironmentCase{"Posix", std::nullopt, "POSIX", "US"},
                      EnvironmentCase{"Neither", std::nullopt, std::nullopt, "US"}),
    testing_support::CaseName());

class DeviceTextsTest : public testing_support::EngineTest {};

// The region is read once per run: a locale changed later does not move it.
TEST_F(DeviceTextsTest, TheRegionIsKeptForTheRun) {
  testing_support::Environment environment;
  environment.Set("LC_ALL", "nl_NL.UTF-8");
  EXPECT_EQ(SystemInfoUtility::Region(), "NL");
  // This second Set does not replace the value saved by the first, so the machine's original
  // LC_ALL is what gets restored.
  environment.Set("LC_ALL", "de_DE.UTF-8");
  EXPECT_EQ(SystemInfoUtility::Region(), "NL");
}

TEST_F(DeviceTextsTest, TheDescriptionNamesTheKernelBeforeItsFirstSlash) {
  const std::string& release = SystemInfoUtility::SystemVersion();
  // Stops here on an empty release, which would reduce the text searched for below to "(kernel )".
  ASSERT_FALSE(release.empty());
  const std::string& description = SystemInfoUtility::OperatingSystem();
  const size_t slash = description.find(" /");
  // Has to be fatal: with npos, substr would return the whole description, and a kernel named
  // after the slash would pass too.
  ASSERT_NE(slash, std::string::npos) << description;
  EXPECT_NE(description.substr(0, slash).find("(kernel " + release + ")"), std::string::npos)
      << description;
}

struct OsReleaseCase {
  const char* name;
  // The contents of an os-release file, not its path.
  const char* text;
  const char* distribution;
};

class DistributionTest : public ::testing::TestWithParam<OsReleaseCase> {};

TEST_P(DistributionTest, PrettyNameElseName) {
  EXPECT_EQ(SystemInfoUtility::DistributionOf(GetParam().text), GetParam().distribution);
}

// PRETTY_NAME wins whether it stands after NAME (Quoted) or before it (Unquoted). The key must
// match from the start of the line, so XPRETTY_NAME is passed over. In SingleQuotesAndEscape the
// file text holds \"edge\"; the outer quotes and the backslashes go, the inner quotes stay.
INSTANTIATE_TEST_SUITE_P(
    Files, DistributionTest,
    ::testing::Values(OsReleaseCase{"Quoted",
                                    "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                                    "(bookworm)\"\nVERSION_ID=\"12\"\n",
                                    "Debian GNU/Linux 12 (bookworm)"},
                      OsReleaseCase{"Unquoted", "PRETTY_NAME=Arch\nNAME=Arch Linux\n", "Arch"},
                      OsReleaseCase{"SingleQuotesAndEscape", "PRETTY_NAME='Dev \\\"edge\\\"'\n",
                                    "Dev \"edge\""},
                      OsReleaseCase{"NameAlone", "ID=x\nNAME=\"Tiny\"\n", "Tiny"},
                      OsReleaseCase{"NotAKeyPrefix", "XPRETTY_NAME=No\nNAME=Yes\n", "Yes"},
                      OsReleaseCase{"Neither", "ID=x\n", ""}),
    testing_support::CaseName());

}  // namespace
