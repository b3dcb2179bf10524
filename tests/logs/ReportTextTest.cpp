// The texts of the reports: HTML escaping, dates of report keys and the records' own forms.

#include <gtest/gtest.h>

#include <string>

#include "services/logs/CrashInfo.h"
#include "services/logs/ErrorLogInfo.h"
#include "services/logs/HtmlText.h"
#include "services/logs/Ticks.h"
#include "support/CaseNames.h"

namespace {

using Brindle::Utility::HtmlEscape;
using Brindle::Utility::Ticks;

// Each case's name becomes part of the test's name; the texts are byte strings, so a case may hold
// bytes that form no valid character.
struct EscapeCase {
  const char* name;
  std::string in;
  std::string want;
};
class HtmlEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlEscapeTest, EscapesMarkupAndLatinOne) {
  EXPECT_EQ(HtmlEscape(GetParam().in), GetParam().want);
}

// U+00A0 to U+00FF become decimal references, such as U+00FF to &#255;. The edges are pinned from
// both sides: the bytes C2 9F are U+009F, one below the range, and U+0100 is one above, and both
// pass unchanged. A lone C3 byte starts a sequence that never ends, and has to come back as it
// went in.
INSTANTIATE_TEST_SUITE_P(
    Texts, HtmlEscapeTest,
    ::testing::Values(
        EscapeCase{"Markup", "<a href=\"x\">'&'</a>",
                   "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;"},
        EscapeCase{"NoBreakSpaceAndYWithDiaeresis", "a\u00A0b\u00FF", "a&#160;b&#255;"},
        EscapeCase{"BelowNoBreakSpaceStays", "\u00A9 but \xC2\x9F", "&#169; but \xC2\x9F"},
        EscapeCase{"BeyondLatinOneStays", "\u0100 \u20AC \U0001F600", "\u0100 \u20AC \U0001F600"},
        EscapeCase{"MalformedBytesStay", std::string("\xC3", 1), std::string("\xC3", 1)},
        EscapeCase{"Empty", "", ""}),
    testing_support::CaseName());

struct DateCase {
  const char* name;
  int64_t unixSeconds;
  const char* want;
};
class TickDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(TickDateTest, FormatsOnATwelveHourClock) {
  // The 1234 extra ticks are less than a second; both conversions have to drop them instead of
  // rounding or failing.
  const int64_t ticks = Ticks::UNIX_EPOCH + GetParam().unixSeconds * Ticks::PER_SECOND + 1234;
  EXPECT_EQ(Ticks::ToUnixSeconds(ticks), GetParam().unixSeconds);
  EXPECT_EQ(Ticks::Format(ticks), GetParam().want);
}

// 1798156800 is midnight UTC on 25 December 2026. Day comes before month, and hours 0 and 12 are
// both written as 12, told apart only by AM and PM; 23:59:59 becomes 11:59:59 PM.
INSTANTIATE_TEST_SUITE_P(
    Dates, TickDateTest,
    ::testing::Values(
        DateCase{"Midnight", 1798156800, "25/12/2026 12:00:00 AM"},
        DateCase{"Morning", 1798156800 + 9 * 3600 + 5 * 60 + 7, "25/12/2026 09:05:07 AM"},
        DateCase{"Noon", 1798156800 + 12 * 3600, "25/12/2026 12:00:00 PM"},
        DateCase{"Evening", 1798156800 + 23 * 3600 + 59 * 60 + 59, "25/12/2026 11:59:59 PM"},
        DateCase{"Epoch", 0, "01/01/1970 12:00:00 AM"}),
    testing_support::CaseName());

TEST(ErrorLogInfoText, JoinsTheFieldsWithAFinalSpace) {
  const Brindle::ErrorLogInfo info{
      .ID = 42, .DeviceModel = "m", .Description = "d", .AdditionalInfo = "a=1; "};
  // Two spaces end the text: one belongs to AdditionalInfo itself, the other is added by ToString
  // after the last field.
  EXPECT_EQ(info.ToString(), "[ErrorLogInfo] 42 | m | d | a=1;  ");
}

TEST(CrashInfoRecord, KeepsItsFieldsThroughItsFileForm) {
  const Brindle::CrashLogger::CrashInfo info{.ID = 7,
                                             .ErrorDescription = "e",
                                             .StackTrace = "s",
                                             .BuildVersion = "b",
                                             .Date = 7,
                                             .DeviceID = "u",
                                             .DeviceModel = "m",
                                             .SystemName = "m",
                                             .SystemVersion = "v",
                                             .VersionCode = 0,
                                             .TimeSinceSessionStart = 1.5f};
  const host::Json json = info;
  // The whole string is compared, so the field names, their order and the lack of spacing are all
  // fixed here. 1.5 has an exact binary form, so it prints without stray digits.
  EXPECT_EQ(json.dump(),
            "{\"ID\":7,\"ErrorDescription\":\"e\",\"StackTrace\":\"s\",\"BuildVersion\":\"b\","
            "\"Date\":7,\"DeviceID\":\"u\",\"DeviceModel\":\"m\",\"SystemName\":\"m\","
            "\"SystemVersion\":\"v\",\"VersionCode\":0,\"TimeSinceSessionStart\":1.5}");
  // The record read back is compared through its text, so CrashInfo needs no equality operator.
  EXPECT_EQ(json.get<Brindle::CrashLogger::CrashInfo>().ToString(), info.ToString());
}

}  // namespace
