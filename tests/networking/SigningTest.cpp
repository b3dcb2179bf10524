// The signing of service calls, the query's text forms and the recognition of error replies:
// pure functions, no server.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/StringExtension.h"
#include "services/networking/HashCalculator.h"
#include "services/networking/HttpRequest.h"
#include "services/networking/ServerError.h"
#include "services/networking/ServerRequestUtils.h"
#include "support/CaseNames.h"

namespace {

using BrindleGames::StringExtension;
using namespace Brindle::Networking;

// Checks the rules that client and server must share for a signature to match: the order of the
// items, the text that is hashed and the escaping of the query. Most cases are tables whose rows
// give an input and the exact expected text, run by one parameterised test each. Signing is
// checked in its list form and its map form against the same expected hash. This helper reduces a
// list to its names, so that order can be compared apart from values.
std::vector<std::string> Names(const std::vector<QueryItem>& items) {
  std::vector<std::string> names;
  for (const QueryItem& item : items) names.push_back(item.Name);
  return names;
}

// `hashKey` names the item whose value salts the hash when the calculator lacks a full pair of
// keys; with both keys it has no effect on the result. `fieldOrder` includes the added items, with
// the hash last.
struct SigningCase {
  std::string name;
  HashCalculator calculator;
  std::string hashKey;
  std::vector<std::string> fieldOrder;
  std::string expectedHash;
};
class SigningTest : public ::testing::TestWithParam<SigningCase> {};

TEST_P(SigningTest, SortsTheItemsAndAppendsTheHash) {
  const SigningCase& c = GetParam();
  const std::vector<QueryItem> items = {{"b", "2"}, {"a", "1"}};
  const std::vector<QueryItem> signedItems = c.calculator.GetHashedQueryItems(c.hashKey, items);
  EXPECT_EQ(Names(signedItems), c.fieldOrder);
  EXPECT_EQ(signedItems.back().Value.ToString(), c.expectedHash);
  ASSERT_EQ(items.size(), 2u) << "the caller's items are not changed";

  // The map form signs alike.
  const ServerRequestUtils::Parameters parameters = {{"b", "2"}, {"a", "1"}};
  // Picks the overload by the same test for keys as the calculator. A map cannot show the signing
  // order, so the hash and the number of entries are compared instead.
  const ServerRequestUtils::Parameters hashed =
      c.calculator.HasKeys() ? ServerRequestUtils::HashedQueryItems(
                                   parameters, c.calculator.PublicKey, c.calculator.PrivateKey)
                             : ServerRequestUtils::HashedQueryItems(parameters, c.hashKey);
  EXPECT_EQ(hashed.at("hash"), c.expectedHash);
  EXPECT_EQ(hashed.size(), c.fieldOrder.size());
}

// Values are joined in name order without names or separators: a=1, b=2 and publicKey=P give
// "12P", and the private key makes it "12Psecret". Without keys the MD5 text of the salt item's
// value goes in front, so salting by b hashes MD5("2") followed by "12". If that item is missing
// nothing is put in front, not the MD5 of an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SigningTest,
    ::testing::Values(
        // publicKey sorts after b; the private key salts the end of the text.
        SigningCase{"WithKeys",
                    {"P", "secret"},
                    "a",
                    {"a", "b", "publicKey", "hash"},
                    StringExtension::ToMD5("12Psecret")},
        SigningCase{"WithoutKeysSaltedByA",
                    {},
                    "a",
                    {"a", "b", "hash"},
                    StringExtension::ToMD5(StringExtension::ToMD5("1") + "12")},
        // One key alone is no keys: no publicKey item, the salt rule.
        SigningCase{"PublicKeyAloneIsNoKeys",
                    {"P", ""},
                    "b",
                    {"a", "b", "hash"},
                    StringExtension::ToMD5(StringExtension::ToMD5("2") + "12")},
        SigningCase{"NoSaltItemMeansAnEmptySalt",
                    {},
                    "missing",
                    {"a", "b", "hash"},
                    StringExtension::ToMD5("12")}),
    testing_support::CaseName());

// Names are compared without case first, and lower case goes before upper case among those that
// tie; identical names keep their order. The result is a=3, A=5, b=1, b=4, B=2, which reads
// "35142". Stability alone would leave B=2 before b=4 and give "35124", and thus another hash.
TEST(SigningOrder, IgnoresCaseFirstAndIsStable) {
  std::vector<QueryItem> items = {{"b", "1"}, {"B", "2"}, {"a", "3"}, {"b", "4"}, {"A", "5"}};
  HashCalculator::SortByName(items);
  std::string values;
  for (const QueryItem& item : items) values += item.Value.ToString();
  EXPECT_EQ(values, "35142");
}

struct UrlCase {
  std::string name;
  std::string url;
  std::vector<QueryItem> items;
  std::string fullUrl;
  std::string text;  // the query's own text form, unescaped
};
class FullUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(FullUrlTest, JoinsTheAddressAndTheEscapedQuery) {
  const UrlCase& c = GetParam();
  const UrlComponents components{c.url, Query(c.items)};
  EXPECT_EQ(components.GetFullUrl(), c.fullUrl);
  EXPECT_EQ(components.Query.ToString(), c.text);
}

// The address gets "/?" or, if it already ends in a slash, just "?", which stays even when there
// are no items. Names and values are both escaped byte by byte with upper-case hex digits, so a
// two-byte letter becomes two escapes and a space becomes %20, not a plus sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullUrlTest,
    ::testing::Values(
        UrlCase{"TwoItems", "x/p.php", {{"a", "1"}, {"b", "2"}}, "x/p.php/?a=1&b=2", "a=1&b=2"},
        UrlCase{"AddressEndingInSlash", "x/", {{"a", "1"}}, "x/?a=1", "a=1"},
        UrlCase{"NoItems", "x", {}, "x/?", ""},
        UrlCase{"Separators",
                "x",
                {{"a&b", "c=d#e f"}, {"g", "h"}},
                "x/?a%26b=c%3Dd%23e%20f&g=h",
                "a&b=c=d#e f&g=h"},
        UrlCase{"NonAscii",
                "x",
                {{"name", "d\xC3\xA9j\xC3\xA0"}},
                "x/?name=d%C3%A9j%C3%A0",
                "name=d\xC3\xA9j\xC3\xA0"},
        UrlCase{"UnreservedStay", "x", {{"k", "A-z_0.9~"}}, "x/?k=A-z_0.9~", "k=A-z_0.9~"}),
    testing_support::CaseName());

TEST(EscapeUrl, UnEscapeUrlUndoesIt) {
  const std::string text = "a&b=c #d\xC3\xA9/%+?";
  EXPECT_EQ(HttpRequest::UnEscapeUrl(HttpRequest::EscapeUrl(text)), text);
}

// The fields keep raw values and the caller's order, b before a; escaping happens in Encode. An
// empty value still yields "a=", so the item is not lost.
TEST(FormData, HoldsEveryItemInOrderAndEncodesIt) {
  const UrlComponents components{"x", Query(std::vector<QueryItem>{{"b", "1 &"}, {"a", ""}})};
  const HtmlForm form = components.GetFormData();
  ASSERT_EQ(form.Fields.size(), 2u);
  EXPECT_EQ(form.Fields[0].first, "b");
  EXPECT_EQ(form.Fields[0].second, "1 &");
  EXPECT_EQ(form.Encode(), "b=1%20%26&a=");
}

// The item is added after the components were built and still appears in the address: copying a
// Query shares its list of items. Code that needs an independent query must copy the items
// themselves.
TEST(QueryItems, AreSharedWithTheQuery) {
  const Query query;
  const UrlComponents components{"x", query};
  query.QueryItems->emplace_back("a", "1");
  EXPECT_EQ(components.GetFullUrl(), "x/?a=1");
}

struct ErrorCase {
  std::string name;
  std::string reply;
  std::optional<int32_t> code;  // nothing: not an error reply
  std::string message;
};
class ServerErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ServerErrorTest, RecognisesErrorReplies) {
  const ErrorCase& c = GetParam();
  const std::optional<ServerError> error = ServerError::Create(c.reply);
  // Cases without a code end after this check, so their `message` is not compared.
  ASSERT_EQ(error.has_value(), c.code.has_value());
  if (!error) return;
  EXPECT_EQ(error->Code, *c.code);
  EXPECT_EQ(error->Message, c.message);
}

// The first non-empty piece between ";;;" marks is split at "::", and empty parts are dropped:
// "Error::::7::::Late" leaves Error, 7 and Late. Fewer than three parts, or "error" in lower case,
// is no error reply. A code that is not a number or does not fit 32 bits, like 99999999999, still
// counts as an error, with code 0 and the entire reply as its message, trailing marks included.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerErrorTest,
    ::testing::Values(ErrorCase{"NotFound", "Error::404::Not found;;;", 404, "Not found"},
                      ErrorCase{"Ok", "OK", std::nullopt, ""},
                      ErrorCase{"Empty", "", std::nullopt, ""},
                      ErrorCase{"LeadingSeparators", ";;;;;;Error::500::Boom;;;rest", 500, "Boom"},
                      ErrorCase{"LowerCase", "error::404::Not found", std::nullopt, ""},
                      ErrorCase{"TwoParts", "Error::404", std::nullopt, ""},
                      ErrorCase{"EmptyPartsDropped", "Error::::7::::Late", 7, "Late"},
                      ErrorCase{"NotADecimalCode", "Error::x::y", 0, "Error::x::y"},
                      ErrorCase{"CodeBeyond32Bits", "Error::99999999999::Big;;;", 0,
                                "Error::99999999999::Big;;;"},
                      ErrorCase{"NegativeCode", "Error::-1::Odd", -1, "Odd"}),
    testing_support::CaseName());

// The network flag is not part of this text, so a log reader has to tell such errors by other
// means, such as the code 0.
TEST(HttpErrorText, NamesCodeAndMessage) {
  EXPECT_EQ((HttpError{404, "Not Found", false}).ToString(), "HttpError: 404: Not Found");
}

}  // namespace
