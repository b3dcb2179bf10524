/*
 * Runs one text per case through ToMD5, Reverse and ToUnescapedDataString and compares each result
 * with a literal, so a case fixes all three functions at once.
 */
#include "services/StringExtension.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CaseNames.h"

namespace {

using BrindleGames::StringExtension;

struct TextCase {
  std::string name;
  std::string input;
  std::string md5, reversed, unescaped;
};
class StringExtensionTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(StringExtensionTest, DigestsReversesAndUnescapes) {
  const TextCase& c = GetParam();
  EXPECT_EQ(StringExtension::ToMD5(c.input), c.md5);
  EXPECT_EQ(StringExtension::Reverse(c.input), c.reversed);
  EXPECT_EQ(StringExtension::ToUnescapedDataString(c.input), c.unescaped);
}

// Escaped ends in a cut-off "%2", which must come through unchanged while "%20" becomes a space.
// Utf8 reverses whole characters, not bytes; its "d" is a separate literal because "\xA9d" would
// read as one hex escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringExtensionTest,
    ::testing::Values(
        TextCase{"Empty", "", "", "", ""},
        TextCase{"Ascii", "abc", "900150983cd24fb0d6963f7d28e17f72", "cba", "abc"},
        TextCase{"AnalyticsData", "analytics_data", "38522e049f3a9554d41cceac0cba5390",
                 "atad_scitylana", "analytics_data"},
        TextCase{"Escaped", "a%20b%2", "7c2755bbf8b775a9980b1e6f5be608fa", "2%b02%a", "a b%2"},
        TextCase{"Utf8", "d\xC3\xA9j\xC3\xA0", "eb49cf71b9acd8059996973d4e37404b",
                 "\xC3\xA0j\xC3\xA9"
                 "d",
                 "d\xC3\xA9j\xC3\xA0"}),
    testing_support::CaseName());

}  // namespace
