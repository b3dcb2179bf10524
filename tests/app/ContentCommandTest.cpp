// `plumvale content validate`, run as the built program on copies of the shipped content with
// one slip each, and `plumvale levels validate` on the same copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/LevelDataBase.h"
#include "host/Files.h"
#include "host/Json.h"
#include "support/CaseNames.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using testing_support::Lines;
using testing_support::ProgramRun;
using testing_support::RunPlumvale;

// The path is fixed at build time by a macro. The tests read this directory and make their changes
// in a ShippedCopy, so that no case alters what another one starts from.
const fs::path SHIPPED = PLUMVALE_DEFAULT_CONTENT_DIR;

// A writable copy of the shipped content.
class ShippedCopy {
 public:
  // `dir_` is constructed before this body runs, so Root() is usable here. The copy creates the
  // `data` directory itself, and a failure throws, which ends the test before anything runs on
  // half a copy.
  ShippedCopy() { fs::copy(SHIPPED, Root(), fs::copy_options::recursive); }
  fs::path Root() const { return dir_.Path() / "data"; }

  // Changes the JSON document of `file` (relative to the root).
  void Edit(const std::string& file, const std::function<void(host::Json&)>& change) const {
    // Parses the file, lets `change` alter the document in memory and writes all of it back. The
    // layout of the text may differ afterwards, so a case that expects a line and column uses
    // Replace instead.
    host::Json document = host::ReadJsonFile(Root() / file);
    change(document);
    Write(file, document.dump(1));
  }
  // Replaces `from` (which must occur) by `to` in the text of `file`.
  void Replace(const std::string& file, const std::string& from, const std::string& to) const {
    std::string text = host::Files::ReadText(Root() / file).value_or("");
    // The first occurrence is the one replaced. The clip case relies on this: its `"length": 0.3`
    // is expected to be reported at Page.states[0].
    const size_t at = text.find(from);
    // A fatal assertion returns from this function and not from the test, and it needs the void
    // return type. The test then goes on with an unchanged copy, so this failure is the one to
    // read first.
    ASSERT_NE(at, std::string::npos) << from;
    // std::string::replace changes `text` in place and returns it, so the rest of the file keeps
    // its exact layout.
    Write(file, text.replace(at, from.size(), to));
  }
  void Write(const std::string& file, const std::string& text) const {
    ASSERT_TRUE(host::Files::WriteAtomic(Root() / file, text)) << file;
  }

  // `command` is "content" or "levels". Both are pointed at the same copy, so their reports on one
  // slip can be compared.
  ProgramRun Run(const std::string& command) const {
    return RunPlumvale({command, "validate", "--content", Root().string()});
  }

 private:
  testing_support::TempDir dir_;
};

// The counterpart of the slip cases: the content they copy passes as it stands, so an error
// reported there comes from the slip.
TEST(ContentValidate, ShippedContentIsFine) {
  const ProgramRun run = RunPlumvale({"content", "validate", "--content", SHIPPED.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The expected counts are worked out from the content itself, so adding a level, an item kind or
  // a controller needs no change here.
  const LevelDataBase catalogue = LevelDataBase::FromFile(LevelDataBase::FileIn(SHIPPED));
  size_t kinds = 0;
  for (const std::string& file :
       host::Files::ListDirectory(SHIPPED / "items", host::Files::Entries::Files)) {
    // Other files may lie beside the recipes; those whose names end in `.json` count as kinds.
    kinds += file.ends_with(".json") ? 1 : 0;
  }
  const size_t controllers = host::ReadJsonFile(SHIPPED / "animations.json")["controllers"].size();
  // Compares the whole output, newline included. The number of scenes is written out, unlike the
  // other counts, so a fifth scene means changing this line.
  EXPECT_EQ(run.out, "ok: " + std::to_string(catalogue.Count()) + " levels, " +
                         std::to_string(kinds) + " item kinds, 4 scenes, " +
                         std::to_string(controllers) + " animation controllers\n");
}

// One slip in one file: each used to pass both checks (or abort with no file named), then
// crashed, hung or allocated gigabytes in play. Now it is one line naming the file and the
// member, and exit code 1.
struct SlipCase {
  std::string name;
  // Changes the copy in place before either command runs. It may edit a document, replace raw
  // text, add a file or remove one.
  std::function<void(const ShippedCopy&)> slip;
  // The copy's path is known only at run time, so ROOT marks each place where it belongs, which
  // can be more than one in a line.
  std::string line;  // with ROOT for the copy's root
  // True for item kinds that a level names, the economy table and the tutorial places. When false,
  // `levels validate` has to succeed on the very copy that `content validate` refuses.
  bool catalogue;    // whether `levels validate` (the catalogue's part) reports it as well
  // Empty by default, so that most rows can leave it out. The two play scene rows need it, because
  // the catalogue puts its own file and level in front of the same problem.
  std::string levelsLine = {};  // what it reports, when not `line`
};

// Prints the name alone, as a std::function has no readable form for a failure message.
void PrintTo(const SlipCase& c, std::ostream* os) {
  *os << c.name;
}

// Merges `members` into the first part: keys given here overwrite, the others keep their shipped
// values. A star given a new `points` is therefore still a complete star, with one thing wrong.
void FirstPart(const ShippedCopy& content, const std::string& kind, const host::Json& members) {
  content.Edit("items/" + kind + ".json", [&](host::Json& d) { d["parts"][0].update(members); });
}

// The line of an item file that does not load, reported where the catalogue first names it.
std::string KindLine(const std::string& entry, const std::string& kind,
                     const std::string& problem) {
  // For example, entry "Levels[0].Items[0]" and kind "apple" give "ROOT/DataBases/Levels.json:
  // Levels[0].Items[0]: item template "apple" does not load: ROOT/items/apple.json: " and then the
  // problem. Both commands report it in this form, so these rows set `catalogue` and no
  // `levelsLine`.
  return "ROOT/DataBases/Levels.json: " + entry + ": item template \"" + kind +
         "\" does not load: ROOT/items/" + kind + ".json: " + problem;
}

class ContentSlipTest : public testing::TestWithParam<SlipCase> {};

// Applies one slip to a fresh copy and runs both commands on it. `content validate` has to fail
// each time; what `levels validate` does depends on the row.
TEST_P(ContentSlipTest, IsOneLineNamingFileAndMember) {
  const ShippedCopy content;
  GetParam().slip(content);
  auto rooted = [&](std::string line) {
    // Looks again from the start after each replacement until no ROOT is left, since a line from
    // KindLine holds two: the catalogue's path and the item file's.
    for (size_t at; (at = line.find("ROOT")) != std::string::npos;) {
      line.replace(at, 4, content.Root().string());
    }
    return line;
  };
  const std::string line = rooted(GetParam().line);

  const ProgramRun run = content.Run("content");
  EXPECT_EQ(run.code, 1) << run.out;
  EXPECT_EQ(run.out, "");
  // A list of one element, so a follow-up error caused by the same slip fails the test as well.
  EXPECT_EQ(Lines(run.err), Names{line});

  // The first command only validates, so the second one meets the same slip.
  const ProgramRun levels = content.Run("levels");
  if (GetParam().catalogue) {
    EXPECT_EQ(levels.code, 1) << levels.out;
    EXPECT_EQ(Lines(levels.err),
              Names{GetParam().levelsLine.empty() ? line : rooted(GetParam().levelsLine)});
  } else {
    // Guards the other direction: the catalogue check must not start to fail over files outside
    // its part.
    EXPECT_EQ(levels.code, 0) << levels.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Slips, ContentSlipTest,
    testing::Values(
        // Item recipes (level 1 drops apple, star and brick).
        SlipCase{"StarOfATenthMicron",
                 [](const ShippedCopy& c) {
                   // Both radii lie below 0.001, yet the expected line names just the outer one,
                   // as a file is reported by its first problem. The inner radius stays at half
                   // the outer, as a star needs the smaller one inside.
                   FirstPart(c, "star", {{"outerRadius", 1e-7}, {"innerRadius", 5e-8}});
                 },
                 KindLine("Levels[0].Items[1]", "star",
                          "parts[0].outerRadius: expected a number from 0.001 to 100, got 1e-07"),
                 true},
        SlipCase{"PrismPointsThatMerge",
                 [](const ShippedCopy& c) {
                   // Replaces the part whole instead of merging into it, because members of the
                   // star would otherwise stay behind in a prism. Points 0 and 1 are 1e-7 apart,
                   // less than the 1e-6 at which points merge.
                   c.Edit("items/star.json", [](host::Json& d) {
                     d["parts"][0] = {{"shape", "prism"},
                                      {"outline", {{0, 0}, {1e-7, 0}, {0, 1e-7}}},
                                      {"depth", 0.2}};
                   });
                 },
                 KindLine("Levels[0].Items[1]", "star",
                          "parts[0].outline: points 0 and 1 lie within 1e-06 of each other and "
                          "would merge"),
                 true},
        SlipCase{"TwoBillionSegments",
                 [](const ShippedCopy& c) {
                   // Two billion still fits a signed 32-bit integer, whose largest value is
                   // 2147483647, so it is the range check that has to stop it.
                   FirstPart(c, "apple", {{"segments", 2000000000}});
                 },
                 KindLine("Levels[0].Items[0]", "apple",
                          "parts[0].segments: expected an integer from 3 to 64, got 2000000000"),
                 true},
        SlipCase{"RingsAtTheInt32Limit",
                 [](const ShippedCopy& c) {
                   // The largest signed 32-bit value: adding even one ring to it would overflow,
                   // so the limit has to be tested before any arithmetic.
                   FirstPart(c, "apple", {{"rings", 2147483647}});
                 },
                 KindLine("Levels[0].Items[0]", "apple",
                          "parts[0].rings: expected an integer from 2 to 32, got 2147483647"),
                 true},
        SlipCase{"HundredMillionStarPoints",
                 [](const ShippedCopy& c) {
                   FirstPart(c, "star", {{"points", 100000000}});
                 },
                 KindLine("Levels[0].Items[1]", "star",
                          "parts[0].points: expected an integer from 3 to 64, got 100000000"),
                 true},
        SlipCase{
            "MorePartsThanAKindMayHave",
            [](const ShippedCopy& c) {
              // Appends copies of the first part until there are 33, one above the limit, however
              // many the shipped apple has. Each copy is valid, which leaves the count as the one
              // thing wrong.
              c.Edit("items/apple.json", [](host::Json& d) {
                while (d["parts"].size() <= 32) d["parts"].push_back(d["parts"][0]);
              });
            },
            KindLine("Levels[0].Items[0]", "apple", "parts: expected 1 to 32 elements, got 33"),
            true},
        SlipCase{"AKindNoLevelNamesYet",
                 [](const ShippedCopy& c) {
                   // A new file that no level refers to: `content validate` has to find it by
                   // going through the directory, while the catalogue does not load it. The height
                   // of 0.5 is less than twice the radius, 1.0.
                   c.Write("items/zeppelin.json",
                           R"({"parts": [{"shape": "capsule", "radius": 0.5, "height": 0.5}],
                               "scale": 1, "mass": 500, "drag": 0.5})");
                 },
                 "ROOT/items/zeppelin.json: parts[0].height: a capsule's height (caps included) is "
                 "at least twice its radius",
                 false},
        // Scene values.
        SlipCase{"TwoBillionPuffs",
                 [](const ShippedCopy& c) {
                   c.Edit("scenes/GamePlay.json",
                          [](host::Json& d) { d["Hole"]["Puffs"] = 2000000000; });
                 },
                 "ROOT/scenes/GamePlay.json: Hole.Puffs: expected an integer from 0 to 32, got "
                 "2000000000",
                 false},
        SlipCase{
            "AMillionSlots",
            [](const ShippedCopy& c) {
              // This range starts at 7 and not at 0 or 1, so a small slot count is refused just as
              // a huge one is.
              c.Edit("scenes/GamePlay.json",
                     [](host::Json& d) { d["Slots"]["SlotCount"] = 1000000; });
            },
            "ROOT/scenes/GamePlay.json: Slots.SlotCount: expected an integer from 7 to 32, got "
            "1000000",
            false},
        SlipCase{"ABillionDeckPlanks",
                 [](const ShippedCopy& c) {
                   c.Edit("scenes/GamePlay.json",
                          [](host::Json& d) { d["Deck"]["Planks"] = 1000000000; });
                 },
                 "ROOT/scenes/GamePlay.json: Deck.Planks: expected an integer from 1 to 64, got "
                 "1000000000",
                 false},
        SlipCase{"AThousandSceneryChunks",
                 [](const ShippedCopy& c) {
                   c.Edit("scenes/Menu.json",
                          [](host::Json& d) { d["Scenery"]["ChunkCount"] = 1000; });
                 },
                 "ROOT/scenes/Menu.json: Scenery.ChunkCount: expected an integer from 3 to 64, "
                 "got 1000",
                 false},
        SlipCase{"NoCameraSection",
                 [](const ShippedCopy& c) {
                   c.Edit("scenes/GamePlay.json", [](host::Json& d) { d.erase("Camera"); });
                 },
                 "ROOT/scenes/GamePlay.json: missing member \"Camera\"", false},
        SlipCase{"UnknownDoorController",
                 [](const ShippedCopy& c) {
                   // The name is a valid string and fails only when looked up in another file, so
                   // the message gives both the scene that uses it and the file searched.
                   c.Edit("scenes/GamePlay.json",
                          [](host::Json& d) { d["Hole"]["DoorController"] = "Hol"; });
                 },
                 "ROOT/scenes/GamePlay.json: Hole.DoorController: no animator controller \"Hol\" "
                 "in ROOT/animations.json",
                 false},
        // The catalogue's tutorial level needs these places; the file's problem is the one line.
        SlipCase{"TutorialPlaceOfTwoCoordinates",
                 [](const ShippedCopy& c) {
                   // The braces make a JSON array of two numbers, [0, 2], where a place takes
                   // three.
                   c.Edit("scenes/GamePlay.json", [](host::Json& d) {
                     d["TutorialPlaces"][0] = {0, 2};
                   });
                 },
                 "ROOT/scenes/GamePlay.json: TutorialPlaces[0]: expected [x, y, z]", true,
                 "ROOT/DataBases/Levels.json: Levels[0]: tutorial level without tutorial places: "
                 "ROOT/scenes/GamePlay.json: TutorialPlaces[0]: expected [x, y, z]"},
        SlipCase{"NoPlayScene",
                 [](const ShippedCopy& c) { fs::remove(c.Root() / "scenes" / "GamePlay.json"); },
                 "ROOT/scenes/GamePlay.json: no such file", true,
                 "ROOT/DataBases/Levels.json: Levels[0]: tutorial level without tutorial places: "
                 "ROOT/scenes/GamePlay.json: no such file"},
        SlipCase{
            "UnknownFirstScene",
            [](const ShippedCopy& c) {
              c.Edit("scenes/Core.json", [](host::Json& d) { d["FirstScene"] = "Levels"; });
            },
            "ROOT/scenes/Core.json: FirstScene: unknown scene \"Levels\" (expected \"Menu\" or "
            "\"GamePlay\")",
            false},
        SlipCase{"NoCoreScene",
                 [](const ShippedCopy& c) { fs::remove(c.Root() / "scenes" / "Core.json"); },
                 "ROOT/scenes/Core.json: no such file", false},
        // Values read only as the scenes are built and started: the wallet of the start-up
        // scene, the menu's intro page, the play scene's HUD and star board.
        SlipCase{"NegativeStartingBalance",
                 [](const ShippedCopy& c) {
                   // The key has to be spelled exactly as the program reads it; another spelling
                   // would add an unused member and leave the balance valid.
                   c.Edit("scenes/Core.json",
                          [](host::Json& d) { d["Wallet"]["DefualValue"] = -5; });
                 },
                 "ROOT/scenes/Core.json: Wallet.DefualValue: a balance is never below 0", false},
        SlipCase{"TwoBillionCoinSprites",
                 [](const ShippedCopy& c) {
                   c.Edit("scenes/Core.json",
                          [](host::Json& d) { d["CoinFlights"]["PoolSize"] = 2000000000; });
                 },
                 "ROOT/scenes/Core.json: CoinFlights.PoolSize: expected an integer from 1 to 1000, "
                 "got 2000000000",
                 false},
        SlipCase{"AnalyticsNetworkOfNoKnownType",
                 [](const ShippedCopy& c) {
                   c.Edit("scenes/CoreAnalytics.json",
                          [](host::Json& d) { d["Networks"][1]["Type"] = "Pigeon"; });
                 },
                 "ROOT/scenes/CoreAnalytics.json: Networks[1].Type: unknown network \"Pigeon\" "
                 "(expected Firebase, Localytics or Tenjin)",
                 false},
        SlipCase{"AttributionKeyInLowerCase",
                 [](const ShippedCopy& c) {
                   // The value has the required 32 characters, so the lower-case letters are all
                   // that is wrong with it.
                   c.Edit("config.json", [](host::Json& d) {
                     d["Analytics"]["AttributionKey"] = "plumvaledevattributionkey0000001";
                   });
                 },
                 "ROOT/config.json: Analytics.AttributionKey: expected 32 upper-case letters and "
                 "digits",
                 false},
        SlipCase{"IntroPageAlignOfANumber",
                 [](const ShippedCopy& c) {
                   c.Edit("scenes/Menu.json",
                          [](host::Json& d) { d["IntroPage"]["Time"]["Align"] = 7; });
                 },
                 "ROOT/scenes/Menu.json: IntroPage.Time.Align: expected string, got number", false},
        SlipCase{"HudClockAlignOfANumber",
                 [](const ShippedCopy& c) {
                   c.Edit("scenes/GamePlay.json",
                          [](host::Json& d) { d["Hud"]["ClockText"]["Align"] = 7; });
                 },
                 "ROOT/scenes/GamePlay.json: Hud.ClockText.Align: expected string, got number",
                 false},
        SlipCase{"ComboTimerNameOfANumber",
                 [](const ShippedCopy& c) {
                   c.Edit("scenes/GamePlay.json",
                          [](host::Json& d) { d["Stars"]["ComboTimers"][0]["Name"] = 7; });
                 },
                 "ROOT/scenes/GamePlay.json: Stars.ComboTimers[0].Name: expected string, got "
                 "number",
                 false},
        // Animation controllers.
        SlipCase{"BoolParameterOfThree",
                 [](const ShippedCopy& c) {
                   // 3 is neither a bool nor the word "trigger", the two forms that say what kind
                   // of parameter this is.
                   c.Replace("animations.json", R"("Die": false)", R"("Die": 3)");
                 },
                 "ROOT/animations.json: controllers.Destroyer.parameters.Die: expected true or "
                 "false (a bool and its default) or \"trigger\"",
                 false},
        SlipCase{
            "NumberBeyondADoubleInAClip",
            [](const ShippedCopy& c) {
              c.Replace("animations.json", R"("length": 0.3)", R"("length": 1e400)");
            },
            "ROOT/animations.json: controllers.Page.states[0].length: number 1e400 out of range "
            "(line 7, column 41)",
            false},
        // The economy table.
        SlipCase{"TimeRewardOfAGigaCoin",
                 [](const ShippedCopy& c) {
                   // 1073741824 is 2^30, which fits a signed 32-bit integer, but doubling it gives
                   // 2^31, one more than such an integer holds.
                   c.Edit("DataBases/Informations.json",
                          [](host::Json& d) { d["TIME_REWARD_Coin"] = 1073741824; });
                 },
                 "ROOT/DataBases/Informations.json: TIME_REWARD_Coin: expected an integer from 0 "
                 "to 1000000, got 1073741824",
                 true},
        SlipCase{"WinRewardAtTheInt32Limit",
                 [](const ShippedCopy& c) {
                   // At the very top of the 32-bit range, where adding the reward to a balance of
                   // even one coin would overflow.
                   c.Edit("DataBases/Informations.json",
                          [](host::Json& d) { d["Win_Level_Normal_Coin"] = 2147483647; });
                 },
                 "ROOT/DataBases/Informations.json: Win_Level_Normal_Coin: expected an integer "
                 "from 0 to 1000000, got 2147483647",
                 true},
        SlipCase{"NumberBeyondADoubleInTheTable",
                 [](const ShippedCopy& c) {
                   c.Replace("DataBases/Informations.json", R"("MOVE_BUY_COUNT": 5)",
                             R"("MOVE_BUY_COUNT": 1e400)");
                 },
                 "ROOT/DataBases/Informations.json: MOVE_BUY_COUNT: number 1e400 out of range "
                 "(line 5, column 25)",
                 true}),
    testing_support::CaseName());

}  // namespace
