// The support mail's text: the system description cut at its first " /", and the message with
// the device identifier, the version, the system and the country in upper case.

#include "menu/CustomerSupportUtility.h"

#include <gtest/gtest.h>

#include "support/CaseNames.h"

namespace {

using Plumvale::CustomerSupportUtility;

struct DescriptionCase {
  const char* name;
  const char* description;
  const char* systemVersion;
};

class SystemVersionTest : public ::testing::TestWithParam<DescriptionCase> {};

// The cut falls before the space, so the result has no trailing blank.
TEST_P(SystemVersionTest, TheDescriptionUpToItsFirstSpacedSlash) {
  EXPECT_EQ(CustomerSupportUtility::SystemVersionOf(GetParam().description),
            GetParam().systemVersion);
}

// Only a slash with a space before it cuts: the one in "GNU/Linux" and the one in "a/ b" stay. The
// first match wins, so "a / b / c" gives "a"; a match at the very start gives an empty text, and
// no match returns the whole description.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, SystemVersionTest,
    ::testing::Values(
        DescriptionCase{"PhoneForm", "Android OS 13 / API-33 (TP1A/eng)", "Android OS 13"},
        DescriptionCase{"DesktopForm",
                        "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0-13-amd64) / x86_64",
                        "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0-13-amd64)"},
        DescriptionCase{"FirstOfTwo", "a / b / c", "a"},
        DescriptionCase{"NoSpacedSlash", "Debian GNU/Linux 12", "Debian GNU/Linux 12"},
        DescriptionCase{"SlashThenSpace", "a/ b", "a/ b"}, DescriptionCase{"AtTheStart", " /x", ""},
        DescriptionCase{"Empty", "", ""}),
    testing_support::CaseName());

TEST(SupportMessageTest, NamesTheDeviceTheVersionTheSystemAndTheCountry) {
  // The country is passed as "de" and must appear as "DE"; the other values go in unchanged.
  EXPECT_EQ(CustomerSupportUtility::Message("0123abcd", "0.1.0", "Debian GNU/Linux 12", "de"),
            "UDID: 0123abcd\nTechnical: 0.1.0 / Debian GNU/Linux 12 / DE\n\n"
            "(Please enter your issue here)");
  // Empty values keep their separators, so the line has the same shape whatever is known: two
  // spaces between the slashes and one at the end.
  EXPECT_EQ(CustomerSupportUtility::Message("x", "1", "", ""),
            "UDID: x\nTechnical: 1 /  / \n\n(Please enter your issue here)");
}

}  // namespace
