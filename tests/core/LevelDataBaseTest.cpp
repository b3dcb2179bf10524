/*
 * Checks the level catalogue from three sides: progress flags kept in the preference store, lookup
 * and editing functions, and the shipped level file. Levels are found by zero-based index but
 * named from one, and the done flag is stored under the name, so renumbering decides which level
 * owns which progress. Tests that touch preferences run on a fixture with an engine; the editing
 * tests work on plain catalogue objects and write to a temporary directory. Saving and reading
 * back must agree, including members the catalogue does not know. The last tests read the real
 * content, so they can fail through a change of data alone.
 */
#include "core/LevelDataBase.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Files.h"
#include "host/PrefStore.h"
#include "host/Resources.h"
#include "host/backends/Backends.h"
#include "support/CaseNames.h"
#include "tests/core/CatalogTestSupport.h"

namespace {

using Names = std::vector<std::string>;

// A catalogue of `count` levels named by the validation step, level i holding i + 1 kinds.
LevelDataBase MakeCatalogue(int count) {
  LevelDataBase catalogue;
  for (int i = 0; i < count; ++i) {
    LevelDataBase::Level level;
    // Giving each level a different number of kinds lets a test recognise a level by its size
    // after it has moved or been renamed.
    for (int k = 0; k <= i; ++k) level.Items.push_back("kind" + std::to_string(k));
    level.TrippleItems = level.Items;
    // Times are 0, 10, 20 and so on. Later tests rely on them to show that a time was left alone,
    // such as 20 for index 2.
    level.GoldenTime = 10.0f * static_cast<float>(i);
    catalogue.Levels.push_back(level);
  }
  // Levels have no name until this step, and the preference keys are built from the names, so it
  // has to run before any progress is read or stored.
  catalogue.RenumberNames();
  return catalogue;
}

Names NamesOf(const LevelDataBase& catalogue) {
  Names names;
  for (const auto& level : catalogue.Levels) names.push_back(level.Name);
  return names;
}

class LevelDataBaseTest : public testing::Test {
 protected:
  // googletest builds a new fixture object for each test, so each one gets its own engine, and
  // with it preferences that hold nothing from the test before.
  catalog_test::EngineOnTempDir engine_;
};

// --- progress in the preference store ---

struct DoneCase {
  bool stored;  // whether a value is stored at all
  int32_t value;
  bool done;
};

// googletest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as the struct.
void PrintTo(const DoneCase& c, std::ostream* os) {
  if (c.stored) {
    *os << "stored " << c.value;
  } else {
    *os << "nothing stored";
  }
}

class LevelDoneFlagTest : public LevelDataBaseTest, public testing::WithParamInterface<DoneCase> {};

TEST_P(LevelDoneFlagTest, OnlyOneReadsAsDone) {
  const LevelDataBase catalogue = MakeCatalogue(3);
  // The key is the level's name followed directly by "IsDone". "Level 2" is index 1, which is why
  // At(1) is asked below.
  if (GetParam().stored) host::Prefs::SetInt("Level 2IsDone", GetParam().value);
  EXPECT_EQ(catalogue.At(1).IsDone(), GetParam().done);
  EXPECT_FALSE(catalogue.At(0).IsDone());
}

// Only a stored 1 counts. A missing key, 0, 2 and -1 all read as not done, so the flag is not a
// plain non-zero test.
INSTANTIATE_TEST_SUITE_P(StoredValues, LevelDoneFlagTest,
                         testing::Values(DoneCase{false, 0, false}, DoneCase{true, 1, true},
                                         DoneCase{true, 0, false}, DoneCase{true, 2, false},
                                         DoneCase{true, -1, false}),
                         testing_support::PrintedName());

TEST_F(LevelDataBaseTest, SetIsDoneStoresOneOrZeroUnderNameAndSuffix) {
  // The catalogue can be const because progress lives in the preference store and not in the level
  // object.
  const LevelDataBase catalogue = MakeCatalogue(2);
  catalogue.At(1).SetIsDone(true);
  // The default of -5 tells a missing key from a stored value; with a default of 0 the second
  // check would pass even if clearing the flag had written nothing.
  EXPECT_EQ(host::Prefs::GetInt("Level 2IsDone", -5), 1);
  catalogue.At(1).SetIsDone(false);
  EXPECT_EQ(host::Prefs::GetInt("Level 2IsDone", -5), 0);
  EXPECT_FALSE(host::Prefs::HasKey("Level 1IsDone"));
}

TEST_F(LevelDataBaseTest, CurrentLevelDefaultsToZeroAndIsStored) {
  LevelDataBase catalogue = MakeCatalogue(2);
  EXPECT_EQ(catalogue.CurrentLevel(), 0);
  // 7 lies beyond the two levels and is stored unchanged: the setter does not compare the index
  // with the size of the catalogue.
  catalogue.SetCurrentLevel(7);
  EXPECT_EQ(catalogue.CurrentLevel(), 7);
  EXPECT_EQ(host::Prefs::GetInt("CurrentLevel"), 7);
}

TEST_F(LevelDataBaseTest, RenamingAfterAnInsertMovesProgressWithThePosition) {
  LevelDataBase catalogue = MakeCatalogue(3);
  catalogue.At(1).SetIsDone(true);  // the two-kind level, "Level 2"
  LevelDataBase::Level inserted;
  inserted.Items = {"new"};
  // The former "Level 2" moves to index 2 and becomes "Level 3", a key that was never stored. The
  // new level at index 1 takes the name "Level 2" and finds the stored 1. Progress follows the
  // position, not the content.
  catalogue.Levels.insert(catalogue.Levels.begin() + 1, inserted);
  catalogue.RenumberNames();

  EXPECT_EQ(NamesOf(catalogue), (Names{"Level 1", "Level 2", "Level 3", "Level 4"}));
  EXPECT_TRUE(catalogue.At(1).IsDone()) << "the inserted level took over the done key";
  EXPECT_EQ(catalogue.At(2).Items.size(), 2u);
  EXPECT_FALSE(catalogue.At(2).IsDone()) << "the level that was done lost its flag";
}

TEST_F(LevelDataBaseTest, UnlockAllMarksEveryLevelDone) {
  const LevelDataBase catalogue = MakeCatalogue(4);
  catalogue.UnlockAll();
  for (const auto& level : catalogue.Levels) EXPECT_TRUE(level.IsDone()) << level.Name;
  // Reads the raw key as well, so the result does not rest on IsDone() alone.
  EXPECT_EQ(host::Prefs::GetInt("Level 4IsDone"), 1);
}

TEST_F(LevelDataBaseTest, InstanceLoadsTheResourceOnceAndCanBeReplaced) {
  // The content root has to be set before the first call of Instance(), since that call loads the
  // catalogue and later ones return the same object.
  host::Resources::SetContentRoot(catalog_test::ShippedContent());
  LevelDataBase& shipped = LevelDataBase::Instance();
  EXPECT_GE(shipped.Count(), 60);
  EXPECT_EQ(&LevelDataBase::Instance(), &shipped);

  // The class takes ownership of the new catalogue. `shipped` refers to the one being replaced and
  // is not used after this line.
  LevelDataBase::SetInstanceForTests(std::make_unique<LevelDataBase>(MakeCatalogue(2)));
  EXPECT_EQ(LevelDataBase::Instance().Count(), 2);
}

// A catalogue installed in one engine is gone with it: the next engine reads the asset again.
TEST(LevelDataBaseEngines, EachEngineStartsWithTheShippedCatalogue) {
  host::Resources::SetContentRoot(catalog_test::ShippedContent());
  // The second round is the real test: a replacement that outlived its engine would still show 2
  // levels instead of at least 60.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    testing_support::TempDir dir;
    // Declared after the directory, so it is destroyed first and can still use its data directory
    // while it shuts down.
    host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                        host::HeadlessBackends());
    EXPECT_GE(LevelDataBase::Instance().Count(), 60);
    LevelDataBase::SetInstanceForTests(std::make_unique<LevelDataBase>(MakeCatalogue(2)));
    EXPECT_EQ(LevelDataBase::Instance().Count(), 2);
  }
}

// --- lookups and authoring tools (no preferences) ---

TEST(LevelDataBaseTools, LookupOutsideTheListIsOutOfRange) {
  const LevelDataBase catalogue = MakeCatalogue(3);
  EXPECT_EQ(catalogue.At(2).Name, "Level 3");
  for (int32_t index : {-1, 3, 100}) {
    EXPECT_THROW((void)catalogue.At(index), host::OutOfRangeError) << index;
  }
  // The loop above has already shown that index 3 throws, so this block only checks the wording
  // and needs no failure branch.
  try {
    (void)catalogue.At(3);
  } catch (const host::OutOfRangeError& e) {
    EXPECT_STREQ(e.what(), "Level index 3 is outside the catalogue of 3 levels.");
  }
}

struct TrippleCase {
  // Input: how many kinds the pair list holds. The second field is how many of them the triple
  // list must keep.
  int pairKinds;
  size_t trippleKinds;
};

void PrintTo(const TrippleCase& c, std::ostream* os) {
  *os << c.pairKinds << " pair kinds";
}

class CalculateTrippleTest : public testing::TestWithParam<TrippleCase> {};

TEST_P(CalculateTrippleTest, KeepsAllBelowSevenElseAMultipleOfSix) {
  LevelDataBase catalogue = MakeCatalogue(1);
  // Pushed without a name on purpose of the last check: CalculateTripple also renumbers, so this
  // level must come out as "Level 2".
  catalogue.Levels.push_back({});
  for (int k = 0; k < GetParam().pairKinds; ++k) {
    catalogue.Levels[1].Items.push_back(fmt::format("k{}", k));  // "k" + ... trips -Wrestrict
  }
  // Old content must be replaced and not extended, otherwise the size check below would be off by
  // one.
  catalogue.Levels[1].TrippleItems = {"stale"};

  const std::vector<std::string> lines = catalogue.CalculateTripple();

  const auto& level = catalogue.At(1);
  ASSERT_EQ(level.TrippleItems.size(), GetParam().trippleKinds);
  // The kept kinds are the first ones of the pair list in the same order, not a selection.
  EXPECT_TRUE(
      std::equal(level.TrippleItems.begin(), level.TrippleItems.end(), level.Items.begin()));
  ASSERT_EQ(lines.size(), 2u);
  // The report counts from zero while names count from one: the line for "Level 1" describes the
  // level named "Level 2".
  EXPECT_EQ(lines[1], "Level 1 , normal items: " + std::to_string(GetParam().pairKinds) +
                          " , tripple items: " + std::to_string(GetParam().trippleKinds));
  EXPECT_EQ(lines[0], "Level 0 , normal items: 1 , tripple items: 1");
  EXPECT_EQ(level.Name, "Level 2");
}

// Up to 6 kinds are all kept; from 7 on the count is rounded down to a multiple of 6. So 11 gives
// 6, 12 stays 12 and 35 gives 30.
INSTANTIATE_TEST_SUITE_P(Counts, CalculateTrippleTest,
                         testing::Values(TrippleCase{0, 0}, TrippleCase{3, 3}, TrippleCase{6, 6},
                                         TrippleCase{7, 6}, TrippleCase{8, 6}, TrippleCase{11, 6},
                                         TrippleCase{12, 12}, TrippleCase{13, 12},
                                         TrippleCase{30, 30}, TrippleCase{35, 30}),
                         testing_support::PrintedName());

TEST(LevelDataBaseTools, DeleteTripplesKeepsTheFirstLevelsList) {
  LevelDataBase catalogue = MakeCatalogue(4);
  // The triple lists of all levels but index 0 are emptied, and the pair lists stay as they were.
  catalogue.DeleteTripples();
  EXPECT_EQ(catalogue.At(0).TrippleItems, (Names{"kind0"}));
  for (int32_t i = 1; i < 4; ++i) {
    EXPECT_TRUE(catalogue.At(i).TrippleItems.empty()) << i;
    EXPECT_FALSE(catalogue.At(i).Items.empty()) << i;
  }
}

TEST(LevelDataBaseTools, AddTrippleWithIndexReplacesInRangeAndAppendsBeyond) {
  LevelDataBase catalogue = MakeCatalogue(3);
  // For an index in range only the triple list changes; the pair list and the time of 10 for index
  // 1 are kept.
  catalogue.AddTrippleWithIndex({"x", "y"}, 1);
  EXPECT_EQ(catalogue.Count(), 3);
  EXPECT_EQ(catalogue.At(1).TrippleItems, (Names{"x", "y"}));
  EXPECT_EQ(catalogue.At(1).Items, (Names{"kind0", "kind1"}));
  EXPECT_FLOAT_EQ(catalogue.At(1).GoldenTime, 10.0f);

  // An index equal to the count appends a level. It is named by its position, gets the kinds in
  // both lists and starts with a time of 0.
  catalogue.AddTrippleWithIndex({"z"}, 3);
  ASSERT_EQ(catalogue.Count(), 4);
  EXPECT_EQ(catalogue.At(3).Name, "Level 4");
  EXPECT_EQ(catalogue.At(3).Items, (Names{"z"}));
  EXPECT_EQ(catalogue.At(3).TrippleItems, (Names{"z"}));
  EXPECT_FLOAT_EQ(catalogue.At(3).GoldenTime, 0.0f);

  catalogue.AddTrippleWithIndex({"w"}, 40);  // far beyond the end: still one append
  EXPECT_EQ(catalogue.Count(), 5);
  // Only indices past the end append. A negative one is refused, so it cannot turn into an
  // insertion at the front.
  EXPECT_THROW(catalogue.AddTrippleWithIndex({"v"}, -1), host::OutOfRangeError);
}

TEST(LevelDataBaseTools, UpgradeTrippleLevelKeepsGoldenTimeInRangeAndAppendsBeyond) {
  LevelDataBase catalogue = MakeCatalogue(3);
  // The time argument counts only when a level is appended. Index 2 exists, so its 20 stays and
  // the 99 is ignored.
  catalogue.UpgradeTrippleLevel(2, {"a", "b", "c"}, 99.0f);
  EXPECT_EQ(catalogue.At(2).TrippleItems, (Names{"a", "b", "c"}));
  EXPECT_FLOAT_EQ(catalogue.At(2).GoldenTime, 20.0f);
  EXPECT_EQ(catalogue.At(2).Items.size(), 3u);

  // Unlike AddTrippleWithIndex, the appended level gets an empty pair list, and here the given
  // time is used.
  catalogue.UpgradeTrippleLevel(3, {"d"}, 45.0f);
  ASSERT_EQ(catalogue.Count(), 4);
  EXPECT_EQ(catalogue.At(3).Name, "Level 4");
  EXPECT_TRUE(catalogue.At(3).Items.empty());
  EXPECT_EQ(catalogue.At(3).TrippleItems, (Names{"d"}));
  EXPECT_FLOAT_EQ(catalogue.At(3).GoldenTime, 45.0f);
  EXPECT_THROW(catalogue.UpgradeTrippleLevel(-2, {"e"}, 0.0f), host::OutOfRangeError);
}

TEST(LevelDataBaseTools, AddLevelAndAddTrippleLevelAppendNamedLevels) {
  LevelDataBase catalogue = MakeCatalogue(1);
  // The arguments are pair list, triple list and time. Both functions name the new level at once,
  // so the caller need not renumber afterwards.
  catalogue.AddLevel({"a", "b"}, {"a"}, 30.0f);
  catalogue.AddTrippleLevel({"c", "d", "e"}, 12.5f);
  ASSERT_EQ(catalogue.Count(), 3);
  EXPECT_EQ(NamesOf(catalogue), (Names{"Level 1", "Level 2", "Level 3"}));
  EXPECT_EQ(catalogue.At(1).Items, (Names{"a", "b"}));
  EXPECT_EQ(catalogue.At(1).TrippleItems, (Names{"a"}));
  EXPECT_FLOAT_EQ(catalogue.At(1).GoldenTime, 30.0f);
  // A level added for triples alone has no pair kinds; Validate reports such a level but does not
  // stop it from being saved.
  EXPECT_TRUE(catalogue.At(2).Items.empty());
  EXPECT_EQ(catalogue.At(2).TrippleItems, (Names{"c", "d", "e"}));
  EXPECT_FLOAT_EQ(catalogue.At(2).GoldenTime, 12.5f);
}

TEST(LevelDataBaseTools, SearchForNullItemsNamesEveryEmptyPairEntry) {
  LevelDataBase catalogue = MakeCatalogue(3);
  catalogue.Levels[0].Items = {""};
  catalogue.Levels[2].Items = {"a", "", "b", ""};
  catalogue.Levels[2].TrippleItems = {""};  // triple lists are not searched
  // Level and item are both counted from zero, and the messages come in catalogue order. One level
  // can give several: index 2 reports its entries 1 and 3.
  EXPECT_EQ(
      catalogue.SearchForNullItems(),
      (Names{"Level 0 Item 0 is null.", "Level 2 Item 1 is null.", "Level 2 Item 3 is null."}));
}

TEST(LevelDataBaseTools, SaveWritesWhatFromFileReads) {
  testing_support::TempDir dir;
  LevelDataBase catalogue = MakeCatalogue(3);
  catalogue.Levels[1].Items[0] = "";  // a null entry survives the round trip
  catalogue.Levels[2].IsTutorial = true;
  catalogue.Levels[2].GoldenTime = 12.5f;
  ASSERT_TRUE(catalogue.Save(dir / "Levels.json"));

  const LevelDataBase read = LevelDataBase::FromFile(dir / "Levels.json");
  ASSERT_EQ(read.Count(), 3);
  // Compared member by member, so a failure names the one that did not survive the round trip.
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.At(i).Name, catalogue.At(i).Name);
    EXPECT_EQ(read.At(i).Items, catalogue.At(i).Items);
    EXPECT_EQ(read.At(i).TrippleItems, catalogue.At(i).TrippleItems);
    EXPECT_FLOAT_EQ(read.At(i).GoldenTime, catalogue.At(i).GoldenTime);
    EXPECT_EQ(read.At(i).IsTutorial, catalogue.At(i).IsTutorial);
  }
  // The raw text is checked too, because reading the file back would not reveal a changed member
  // order or how a null entry is written.
  const std::string text = *host::Files::ReadText(dir / "Levels.json");
  EXPECT_NE(text.find("\"Items\": [null, \"kind1\"]"), std::string::npos) << text;
  EXPECT_LT(text.find("\"Name\""), text.find("\"Items\""));
  EXPECT_LT(text.find("\"TrippleItems\""), text.find("\"GoldenTime\""));
  EXPECT_LT(text.find("\"GoldenTime\""), text.find("\"IsTutorial\""));
}

TEST(LevelDataBaseTools, SaveKeepsTheMembersItDoesNotKnow) {
  testing_support::TempDir dir;
  // Holds unknown members both beside "Levels" and inside a level, including a nested object,
  // since the two places are kept separately.
  const host::Json document = host::ParseJson(
      R"({"Version": 3,
          "Levels": [{"Name": "Level 1", "Note": "easy", "Items": ["a"], "TrippleItems": ["a"],
                      "GoldenTime": 0, "IsTutorial": false, "Tags": {"theme": ["fruit"]}}],
          "Author": "design"})",
      "Levels.json");
  LevelDataBase catalogue = LevelDataBase::FromData(host::DataReader(document, "Levels.json"));
  // Changes the catalogue before saving, so the unknown members have to survive an edit and not
  // just a plain copy.
  catalogue.AddLevel({"b"}, {"b"}, 5.0f);
  ASSERT_TRUE(catalogue.Save(dir / "Levels.json"));

  const host::Json written = host::ReadJsonFile(dir / "Levels.json");
  EXPECT_EQ(written["Version"], 3);
  EXPECT_EQ(written["Author"], "design");
  const host::Json& first = written["Levels"][0];
  EXPECT_EQ(first["Note"], "easy");
  EXPECT_EQ(first["Tags"], host::Json::parse(R"({"theme": ["fruit"]})"));
  // The known members come first, in their order; the others follow in theirs.
  std::vector<std::string> members;
  for (const auto& [key, value] : first.items()) members.push_back(key);
  // This order can only come out if the JSON type keeps members in insertion order; a type that
  // sorts its keys would put "GoldenTime" first.
  EXPECT_EQ(members,
            (Names{"Name", "Items", "TrippleItems", "GoldenTime", "IsTutorial", "Note", "Tags"}));
  // Unknown members stay with the level they were read from; a level added later does not pick
  // them up.
  EXPECT_FALSE(written["Levels"][1].contains("Note"));
  const LevelDataBase read = LevelDataBase::FromFile(dir / "Levels.json");
  EXPECT_EQ(read.Other, catalogue.Other);
  EXPECT_EQ(read.At(0).Other, catalogue.At(0).Other);
}

struct SecondsCase {
  float seconds;
  const char* text;  // as the file holds it
};

class LevelTimeTextTest : public testing::TestWithParam<SecondsCase> {};

TEST_P(LevelTimeTextTest, SavedAsTheShortestDecimalThatReadsBackTheSame) {
  testing_support::TempDir dir;
  LevelDataBase catalogue = MakeCatalogue(1);
  catalogue.Levels[0].GoldenTime = GetParam().seconds;
  ASSERT_TRUE(catalogue.Save(dir / "Levels.json"));
  const std::string text = *host::Files::ReadText(dir / "Levels.json");
  // The comma closes the number, so "12.3" cannot match the start of a longer text. Written as a
  // double, 12.3f would appear as about 12.30000019.
  EXPECT_NE(text.find(std::string("\"GoldenTime\": ") + GetParam().text + ","), std::string::npos)
      << text;
  // Exact comparison on purpose: the short text must give back the very same float, not one close
  // to it.
  EXPECT_EQ(LevelDataBase::FromFile(dir / "Levels.json").At(0).GoldenTime, GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Times, LevelTimeTextTest,
                         testing::Values(SecondsCase{12.3f, "12.3"}, SecondsCase{0.1f, "0.1"},
                                         SecondsCase{12.5f, "12.5"}, SecondsCase{60.0f, "60"},
                                         SecondsCase{0.0f, "0"}, SecondsCase{1e-7f, "1e-07"},
                                         SecondsCase{3e20f, "3e+20"}),
                         [](const testing::TestParamInfo<SecondsCase>& p) {
                           // Test names may hold only letters, digits and underscores, so the text
                           // is rewritten: "12.3" becomes Seconds_12_3 and "3e+20" becomes
                           // Seconds_3e_20. Two texts that differ only in such signs would
                           // collide.
                           std::string name = p.param.text;
                           for (char& c : name) {
                             // The cast matters because std::isalnum is undefined for negative
                             // values, which a plain char can have.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return "Seconds_" + name;
                         });

TEST(LevelDataBaseTools, SaveWritesNothingThatWouldNotReadBack) {
  testing_support::TempDir dir;
  LevelDataBase catalogue = MakeCatalogue(2);
  // JSON has no way to write NaN. The first level is valid, yet no file may appear at all: one bad
  // value stops the whole save.
  catalogue.Levels[1].GoldenTime = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(catalogue.Save(dir / "Levels.json"));
  EXPECT_FALSE(host::Files::Exists(dir / "Levels.json"));
}

struct BadTimeCase {
  const char* name;
  float seconds;
  // How the value must appear at the end of the message.
  const char* shown;
};

class LevelBadTimeTest : public testing::TestWithParam<BadTimeCase> {};

TEST_P(LevelBadTimeTest, ValidateRefusesToSaveIt) {
  const auto content = catalog_test::ShippedContent();
  LevelDataBase catalogue;
  // "apple" is a shipped kind and both lists are filled, so the time is the only thing left to
  // report and exactly one problem is expected.
  catalogue.AddLevel({"apple"}, {"apple"}, GetParam().seconds);
  const std::vector<LevelDataBase::Problem> problems = catalogue.Validate(content);
  ASSERT_EQ(problems.size(), 1u);
  // A message names the file, the path of the member inside it, what was expected and what was
  // found, so a person can go straight to the entry.
  EXPECT_EQ(problems[0].text, LevelDataBase::FileIn(content).string() +
                                  ": Levels[0].GoldenTime: expected a finite number of seconds "
                                  ">= 0, got " +
                                  GetParam().shown);
  EXPECT_TRUE(problems[0].blocksSave);
}

// The names are given by hand because the values themselves, such as -0.5, do not make valid test
// names.
INSTANTIATE_TEST_SUITE_P(
    Times, LevelBadTimeTest,
    testing::Values(BadTimeCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), "nan"},
                    BadTimeCase{"Infinite", std::numeric_limits<float>::infinity(), "inf"},
                    BadTimeCase{"Negative", -0.5f, "-0.5"}),
    [](const testing::TestParamInfo<BadTimeCase>& p) { return std::string(p.param.name); });

TEST(LevelDataBaseTools, ALevelForOneModeAloneMayBeSavedButIsReported) {
  const auto content = catalog_test::ShippedContent();
  LevelDataBase catalogue;
  catalogue.AddTrippleLevel({"apple"}, 0.0f);
  const std::vector<LevelDataBase::Problem> problems = catalogue.Validate(content);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].text.find("Levels[0].Items: no item kinds"), std::string::npos)
      << problems[0].text;
  // Compare the bad times above, which do block saving: an empty list can still be written and
  // read back, so it is only reported.
  EXPECT_FALSE(problems[0].blocksSave);
}

TEST(LevelDataBaseTools, MissingMemberNamesFileAndLevel) {
  const host::Json document = host::ParseJson(
      R"({"Levels": [{"Name": "Level 1", "Items": ["a"], "TrippleItems": ["a"],
                      "GoldenTime": 0}]})",
      "Levels.json");
  try {
    (void)LevelDataBase::FromData(host::DataReader(document, "Levels.json"));
    // Returns from the test as failed if nothing was thrown; without it a reader that accepts the
    // incomplete level would pass unnoticed.
    FAIL() << "no error";
  } catch (const host::DataError& e) {
    // The error names the level by its index in the list, not by its "Name" member.
    EXPECT_STREQ(e.what(), "Levels.json: Levels[0]: missing member \"IsTutorial\"");
  }
}

// --- the shipped catalogue ---

TEST(ShippedCatalogue, Validates) {
  const auto content = catalog_test::ShippedContent();
  const LevelDataBase catalogue = LevelDataBase::FromFile(LevelDataBase::FileIn(content));
  // Each problem becomes a failure of its own, so one run lists them all. Problems that would not
  // block saving count here too.
  for (const LevelDataBase::Problem& problem : catalogue.Validate(content)) {
    ADD_FAILURE() << problem.text;
  }
}

// The clock grows with the kinds a level holds, about two seconds an item, while a person's
// search for each item grows with the items in view: past some twenty kinds a level outruns a
// player (see the difficulty report), so the curve rises to about twenty and holds there.
TEST(ShippedCatalogue, RisesFromATutorialOfThreeKindsToTwentyOrMore) {
  const LevelDataBase catalogue =
      LevelDataBase::FromFile(LevelDataBase::FileIn(catalog_test::ShippedContent()));
  // An assertion that ends the test, because the lookups and the loop below need a filled list.
  ASSERT_GE(catalogue.Count(), 60);
  EXPECT_TRUE(catalogue.At(0).IsTutorial);
  EXPECT_EQ(catalogue.At(0).Items.size(), 3u);
  EXPECT_FALSE(catalogue.At(0).TrippleItems.empty());
  EXPECT_GE(catalogue.Levels.back().Items.size(), 20u);

  size_t hardest = 0;
  int breathers = 0;
  for (int32_t i = 1; i < catalogue.Count(); ++i) {
    const LevelDataBase::Level& level = catalogue.At(i);
    EXPECT_FALSE(level.IsTutorial) << level.Name;
    const size_t kinds = level.Items.size();
    // Holds the largest number of kinds among all levels before this one. For sizes 3, 5, 4, 7 it
    // is 5 at the last level, so 7 is allowed although the level just before has only 4.
    hardest = std::max(hardest, catalogue.At(i - 1).Items.size());
    EXPECT_LE(kinds, hardest + 2) << level.Name << " jumps ahead of the curve";
    // A level counts as a breather when it stays below the hardest one so far, as the 4 does in
    // that example; one that equals it does not.
    if (kinds < hardest) ++breathers;
    // The shipped file holds its triple lists ready-made, so this catches a pair list that was
    // edited without recalculating the triples.
    EXPECT_EQ(level.TrippleItems.size(), LevelDataBase::TrippleCountFor(kinds)) << level.Name;
    EXPECT_TRUE(
        std::equal(level.TrippleItems.begin(), level.TrippleItems.end(), level.Items.begin()))
        << level.Name << ": the triple list is the head of the pair list";
  }
  EXPECT_GE(breathers, 5) << "a few easier levels between the hard ones";
}

}  // namespace
