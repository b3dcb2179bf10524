/*
 * Checks host::ParseJson from both sides: texts it has to refuse with a DataError, and texts right
 * at its limits that it has to read.
 */
#include "host/Json.h"

#include <gtest/gtest.h>

#include <string>

#include "host/Errors.h"
#include "support/CaseNames.h"

namespace {

// The tests pass the text themselves; this name matters only as the prefix of the error messages.
const std::string FILE_NAME = "data/items/star.json";

// Text the JSON library cannot turn into a document: one data error naming the file, and the
// member or the place.
struct ParseCase {
  std::string name;
  std::string text;
  std::string message;  // after "FILE: "
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name;
}

class ParseJsonErrorTest : public testing::TestWithParam<ParseCase> {};

// Compares the whole message, so a change of wording, path or column fails here. An exception of
// another type is not caught and fails the test too.
TEST_P(ParseJsonErrorTest, IsOneDataErrorNamingTheFile) {
  try {
    (void)host::ParseJson(GetParam().text, FILE_NAME);
    FAIL() << "parsed";
  } catch (const host::DataError& e) {
    EXPECT_EQ(std::string(e.what()), FILE_NAME + ": " + GetParam().message);
  }
}

// Nested(2) gives "[[]]".
std::string Nested(size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Repeated("[0]", 2) gives "[0][0]", the path of an element two arrays down.
std::string Repeated(const std::string& text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

// The reported column is that of the number's last character: "1e400" at the top ends in column 5.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseJsonErrorTest,
    testing::Values(
        ParseCase{"OverflowInAMember",
                  "{\"parts\": [\n  {\"shape\": \"star\", \"outerRadius\": 1e400}\n]}",
                  "parts[0].outerRadius: number 1e400 out of range (line 2, column 40)"},
        ParseCase{"OverflowInAnArray", "{\"TutorialPlaces\": [[0, 2, 8], [0, -1e999, 5]]}",
                  "TutorialPlaces[1][1]: number -1e999 out of range (line 1, column 41)"},
        ParseCase{"OverflowAtTheTop", "1e400", "number 1e400 out of range (line 1, column 5)"},
        ParseCase{"OverflowAfterANestedObject",
                  "{\"a\": {\"b\": 1}, \"list\": [{\"x\": 1}, 2, 1e308, 1e309]}",
                  "list[3]: number 1e309 out of range (line 1, column 50)"},
        ParseCase{"SyntaxError", "{\n  \"parts\": [1,]\n}",
                  "malformed JSON at line 2, column 15: syntax error while parsing value - "
                  "unexpected ']'; expected '[', '{', or a literal"},
        // The root object and 255 arrays are open when the 256th array starts.
        ParseCase{"NestedTooDeep", "{\"deep\": " + Nested(host::MAX_JSON_DEPTH) + "}",
                  "deep" + Repeated("[0]", host::MAX_JSON_DEPTH - 1) +
                      ": nested deeper than 256 levels"}),
    testing_support::CaseName());

TEST(ParseJsonTest, AsDeepAsAllowedAndNumbersAtTheEdgeRead) {
  // The same brackets fail above when they sit inside an object, because the object takes up one
  // level itself.
  const host::Json deep = host::ParseJson(Nested(host::MAX_JSON_DEPTH), FILE_NAME);
  EXPECT_TRUE(deep.is_array());
  // The doubles lie at the top and bottom of the range and must not count as out of range. The
  // integers are the smallest signed and the largest unsigned 64-bit values.
  const host::Json numbers = host::ParseJson(
      R"({"big": 1.7976931348623157e308, "small": 4.9e-324, "n": -9223372036854775808,
                          "u": 18446744073709551615, "list": [1, [2, {"k": null}], true]})",
      FILE_NAME);
  EXPECT_DOUBLE_EQ(numbers["big"].get<double>(), 1.7976931348623157e308);
  EXPECT_EQ(numbers["n"].get<int64_t>(), INT64_MIN);
  // A double cannot hold 2^64 - 1 exactly, so this passes only if the integer is kept as an
  // integer.
  EXPECT_EQ(numbers["u"].get<uint64_t>(), UINT64_MAX);
  EXPECT_EQ(numbers["list"].dump(), R"([1,[2,{"k":null}],true])");
  // Members keep the order they were written in.
  EXPECT_EQ(host::ParseJson(R"({"z": 1, "a": 2})", FILE_NAME).dump(), R"({"z":1,"a":2})");
}

}  // namespace
