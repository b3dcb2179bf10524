/*
 * Checks that reading JSON through a reader gives typed values, or an error that says exactly
 * where the document is wrong. Each step into a member or array element yields another reader that
 * carries its path, so a failure deep inside can name the file, the path and the problem. The
 * table of error cases compares whole messages, which makes the wording part of what is tested;
 * the tests after it cover successful reads and defaults.
 */
#include "host/DataReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/Errors.h"

namespace {

// Only a label here: the documents are parsed from literals, and this name is what each expected
// message starts with.
const std::string FILE_NAME = "data/DataBases/Levels.json";

struct ErrorCase {
  const char* name;
  const char* json;
  std::function<void(const host::DataReader&)> read;
  std::string message;  // the whole text, file included
};

class DataReaderErrorTest : public testing::TestWithParam<ErrorCase> {};

// A read that throws nothing reaches FAIL. An exception other than DataError is not caught here,
// and GoogleTest reports it as a failure of the case.
TEST_P(DataReaderErrorTest, NamesTheFileTheMemberAndTheProblem) {
  const host::Json document = host::Json::parse(GetParam().json);
  const host::DataReader reader(document, FILE_NAME);
  try {
    GetParam().read(reader);
    FAIL() << "no error";
  } catch (const host::DataError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// The values are dropped because only the failure matters. With the third level lacking a name,
// the first two pass and the error carries the index 2, counted from zero.
void ReadAllNames(const host::DataReader& d) {
  for (const auto& level : d.Array("Levels")) level.String("Name");
}

// Two nested arrays show that the path grows with each step: the fourth item of the second level
// is reported as Levels[1].Items[3].
void ReadAllItems(const host::DataReader& d) {
  for (const auto& level : d.Array("Levels")) {
    for (const auto& item : level.Array("Items")) item.AsString();
  }
}

// Three rules run through the cases. A default stands in for a missing member only, so a wrong
// type or a value outside the range still fails. A plain Int reports 3000000000, above the
// 2147483647 a 32-bit int holds, as out of range, while IntIn names its own range even for 1e300.
// The type comes before the range: 2.5 lies between 2 and 32 but is refused as no integer. At the
// root the path is empty, so the problem follows the file name directly.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataReaderErrorTest,
    testing::Values(
        ErrorCase{"MissingMember", R"({"Levels": [{"Name": "a"}, {"Name": "b"}, {"Time": 3}]})",
                  ReadAllNames, FILE_NAME + ": Levels[2]: missing member \"Name\""},
        ErrorCase{"WrongTypeInNestedArray",
                  R"({"Levels": [{"Items": ["a"]}, {"Items": ["b", "c", "d", 4]}]})", ReadAllItems,
                  FILE_NAME + ": Levels[1].Items[3]: expected string, got number"},
        ErrorCase{"WrongTypeOfMember", R"({"Levels": [{"Name": 12}]})", ReadAllNames,
                  FILE_NAME + ": Levels[0].Name: expected string, got number"},
        ErrorCase{"ArrayExpected", R"({"Levels": {"Name": "a"}})", ReadAllNames,
                  FILE_NAME + ": Levels: expected array, got object"},
        ErrorCase{"MemberOfNonObject", R"([1, 2])",
                  [](const host::DataReader& d) { d.Int("Count"); },
                  FILE_NAME + ": expected object, got array"},
        ErrorCase{"IntRejectsFraction", R"({"Time": 2.5})",
                  [](const host::DataReader& d) { d.Int("Time"); },
                  FILE_NAME + ": Time: expected integer, got 2.5"},
        ErrorCase{"IntRejectsText", R"({"Time": "60"})",
                  [](const host::DataReader& d) { d.Int("Time"); },
                  FILE_NAME + ": Time: expected integer, got string"},
        ErrorCase{"IntOutOfRange", R"({"Time": 3000000000})",
                  [](const host::DataReader& d) { d.Int("Time"); },
                  FILE_NAME + ": Time: integer 3000000000 out of range"},
        ErrorCase{"FloatRejectsBoolean", R"({"Speed": true})",
                  [](const host::DataReader& d) { d.Float("Speed"); },
                  FILE_NAME + ": Speed: expected number, got boolean"},
        ErrorCase{"BoolRejectsText", R"({"Locked": "true"})",
                  [](const host::DataReader& d) { d.Bool("Locked"); },
                  FILE_NAME + ": Locked: expected boolean, got string"},
        ErrorCase{"ObjectRejectsNull", R"({"Power": null})",
                  [](const host::DataReader& d) { d.Object("Power"); },
                  FILE_NAME + ": Power: expected object, got null"},
        ErrorCase{"DefaultDoesNotHideAWrongType", R"({"Power": {"Lamp": "three"}})",
                  [](const host::DataReader& d) { d.Object("Power").Int("Lamp", 3); },
                  FILE_NAME + ": Power.Lamp: expected integer, got string"},
        ErrorCase{"VectorNeedsThreeNumbers", R"({"Camera": {"Rig": [0, 16]}})",
                  [](const host::DataReader& d) { d.Object("Camera").Vector3("Rig"); },
                  FILE_NAME + ": Camera.Rig: expected [x, y, z]"},
        ErrorCase{"ColourNeedsThreeOrFourNumbers", R"({"Tint": [1, 0, 0, 1, 0]})",
                  [](const host::DataReader& d) { d.Color("Tint", host::Color::White()); },
                  FILE_NAME + ": Tint: expected [r, g, b] or [r, g, b, a]"},
        // Ranged reads: the range is named, and a number beyond any integer (or float) is
        // reported against it too rather than converted.
        ErrorCase{"CountAboveItsRange", R"({"Hole": {"Puffs": 2000000000}})",
                  [](const host::DataReader& d) { d.Object("Hole").IntIn("Puffs", 0, 32); },
                  FILE_NAME + ": Hole.Puffs: expected an integer from 0 to 32, got 2000000000"},
        ErrorCase{"OptionalCountStillInItsRange", R"({"Slots": {"SlotCount": -1}})",
                  [](const host::DataReader& d) { d.Object("Slots").IntIn("SlotCount", 7, 32, 7); },
                  FILE_NAME + ": Slots.SlotCount: expected an integer from 7 to 32, got -1"},
        ErrorCase{"CountBeyondEveryInteger", R"({"Rings": 1e300})",
                  [](const host::DataReader& d) { d.IntIn("Rings", 2, 32); },
                  FILE_NAME + ": Rings: expected an integer from 2 to 32, got 1e+300"},
        ErrorCase{
            "CountBeyondInt64", R"({"Rings": 18446744073709551615})",
            [](const host::DataReader& d) { d.IntIn("Rings", 2, 32); },
            FILE_NAME + ": Rings: expected an integer from 2 to 32, got 18446744073709551615"},
        ErrorCase{"RangedCountRejectsFraction", R"({"Rings": 2.5})",
                  [](const host::DataReader& d) { d.IntIn("Rings", 2, 32); },
                  FILE_NAME + ": Rings: expected integer, got 2.5"},
        ErrorCase{"FloatBeyondEveryFloat", R"({"Speed": 1e300})",
                  [](const host::DataReader& d) { d.Float("Speed"); },
                  FILE_NAME + ": Speed: number 1e+300 out of range"},
        ErrorCase{"LengthBelowItsRange", R"({"Star": {"outerRadius": 1e-7}})",
                  [](const host::DataReader& d) {
                    // 1e-7 is positive and fits a float, so it is the lower bound of 0.001 alone
                    // that refuses it.
                    d.Object("Star").FloatIn("outerRadius", 0.001f, 100.0f);
                  },
                  FILE_NAME + ": Star.outerRadius: expected a number from 0.001 to 100, got 1e-07"},
        ErrorCase{"VectorComponentOutOfRange", R"({"Place": [0, 2000, 0]})",
                  [](const host::DataReader& d) { d.Vector3In("Place", -1000.0f, 1000.0f); },
                  FILE_NAME + ": Place[1]: expected a number from -1000 to 1000, got 2000"},
        ErrorCase{"ArrayLongerThanItsRange", R"({"parts": [1, 2, 3, 4]})",
                  [](const host::DataReader& d) { d.Array("parts", 1, 3); },
                  FILE_NAME + ": parts: expected 1 to 3 elements, got 4"},
        ErrorCase{"ProblemFoundByTheAsset", R"({"Levels": [{"Items": ["apple", "pear-2"]}]})",
                  [](const host::DataReader& d) {
                    // The element is copied out, so it does not depend on the temporary arrays it
                    // was picked from. It keeps its path, and Fail puts file and path in front of
                    // the text given here.
                    const auto item = d.Array("Levels")[0].Array("Items")[1];
                    item.Fail("unknown item template \"" + item.AsString() + "\"");
                  },
                  FILE_NAME + ": Levels[0].Items[1]: unknown item template \"pear-2\""}),
    [](const testing::TestParamInfo<ErrorCase>& p) { return p.param.name; });

TEST(DataReaderTest, ReadsTypedValues) {
  const host::Json document = host::Json::parse(R"({
    "Name": "Meadow", "Time": 120, "Whole": 2.0, "Speed": 3, "Ratio": 0.25, "Locked": false,
    "Big": 9000000000, "Nothing": null,
    "Prices": {"Lamp": 300, "Tornado": 450},
    "Grid": [[1, 2], [3]]
  })");
  const host::DataReader d(document, FILE_NAME);
  EXPECT_EQ(d.String("Name"), "Meadow");
  EXPECT_EQ(d.Int("Time"), 120);
  // Written as 2.0 but accepted, since nothing is lost; an Int refuses a number only when it has a
  // fraction, as 2.5 does.
  EXPECT_EQ(d.Int("Whole"), 2);
  EXPECT_EQ(d.Float("Speed"), 3.0f);  // a float member may be written as an integer
  EXPECT_EQ(d.Float("Ratio"), 0.25f);
  EXPECT_FALSE(d.Bool("Locked"));
  // Nine billion is beyond a 32-bit int, so this member needs the 64-bit read.
  EXPECT_EQ(d.Int64("Big"), 9000000000);
  // A member set to null counts as present, unlike one that is absent. Code that treats null as
  // missing has to ask IsNull as well as Has.
  EXPECT_TRUE(d.Has("Nothing"));
  EXPECT_TRUE(d.Member("Nothing").IsNull());
  EXPECT_FALSE(d.Has("Missing"));
  // From here on the member is absent, so each read returns the default it was given instead of
  // throwing.
  EXPECT_EQ(d.Int("Missing", 7), 7);
  EXPECT_EQ(d.Float("Missing", 1.5f), 1.5f);
  EXPECT_TRUE(d.Bool("Missing", true));
  EXPECT_EQ(d.String("Missing", "x"), "x");
  EXPECT_EQ(d.Int64("Missing", -1), -1);

  const auto prices = d.Object("Prices");
  // The path holds only the way through the document; the file name is kept apart and read with
  // File.
  EXPECT_EQ(prices.Path(), "Prices");
  EXPECT_EQ(prices.MemberNames(), (std::vector<std::string>{"Lamp", "Tornado"}));
  EXPECT_EQ(prices.Int("Tornado"), 450);
  EXPECT_EQ(prices.Size(), 2u);

  const auto rows = d.Array("Grid");
  ASSERT_EQ(rows.size(), 2u);
  // An element that is itself an array is opened with Elements, as it has no member name to pass
  // to Array. Its own elements add a second index, giving Grid[1][0].
  const auto second = rows[1].Elements();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].AsInt(), 3);
  EXPECT_EQ(second[0].Path(), "Grid[1][0]");
  EXPECT_EQ(second[0].File(), FILE_NAME);
}

TEST(DataReaderTest, ReadsVectorsAndColours) {
  const host::Json document =
      host::Json::parse(R"({"At": [1, 2.5, -3], "Rgb": [0.5, 0.25, 1], "Rgba": [1, 1, 1, 0.5]})");
  const host::DataReader d(document, FILE_NAME);
  EXPECT_EQ(d.Vector3("At"), host::Vec3(1.0f, 2.5f, -3.0f));
  EXPECT_EQ(d.Vector3("Missing", host::Vec3(7.0f)), host::Vec3(7.0f));
  // Three numbers leave the alpha at 1, while the fourth number in Rgba sets it to 0.5. The values
  // are exact in binary, so plain equality holds.
  EXPECT_EQ(d.Color("Rgb", host::Color::Black()), (host::Color{0.5f, 0.25f, 1.0f, 1.0f}));
  EXPECT_EQ(d.Color("Rgba", host::Color::Black()), (host::Color{1.0f, 1.0f, 1.0f, 0.5f}));
  EXPECT_EQ(d.Color("Missing", host::Color::Black()), host::Color::Black());
}

}  // namespace
