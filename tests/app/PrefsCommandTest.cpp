/*
 * Runs the `prefs` subcommand inside the test process and checks its exit code, standard output
 * and standard error. Each call of Prefs() builds a new parser and command, so what carries over
 * from one call to the next is the store in the data directory alone. The tests therefore work as
 * sequences: a `set` first, then a `get` or `list` that shows what was really kept. Exit code 0
 * means done, 1 a missing key or a store that failed, 2 a value that was refused.
 */
#include "app/PrefsCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/PrefStore.h"
#include "host/backends/sqlite/SqlitePrefStore.h"
#include "support/CaseNames.h"
#include "support/DamagedStore.h"
#include "support/TempDir.h"

namespace {

using testing_support::StoreDamage;
using testing_support::TempDir;

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

// Parses `plumvale prefs ARGS...` as the program does and runs the command on `dataDir`.
Outcome Prefs(const std::filesystem::path& dataDir, std::vector<std::string> args) {
  // The parser takes argv[0] as the program's name, so that word comes first. The insertion has to
  // precede the loop below: growing the vector may move its strings and leave earlier pointers
  // dangling.
  args.insert(args.begin(), {"plumvale", "prefs"});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  CLI::App app;
  plumvale::PrefsCommand command(app);
  app.parse(static_cast<int>(argv.size()), argv.data());
  // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
  // returning an Outcome cannot do.
  EXPECT_TRUE(command.Parsed());
  std::ostringstream out;
  std::ostringstream err;
  const int code = command.Run(dataDir, out, err);
  return {code, out.str(), err.str()};
}

struct SetCase {
  std::vector<std::string> args;  // after "set"
  // Given apart from `args` because its position there varies: a flag or "--" may come first, as
  // in {"--int", "Level", "7"}.
  std::string key;
  std::string kind;
  std::string value;  // as `get` prints it
};

// The words after "set", with "--" alone read as the end of the options.
void PrintTo(const SetCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << (arg == "--" ? "end-of-options" : arg) << " ";
}

class PrefsSetTest : public testing::TestWithParam<SetCase> {
 protected:
  // gtest builds a new fixture for each case, so no case sees a preference that another one
  // stored.
  TempDir dir_;
};

// Checks a stored value from two sides. `get` shows the text but not the kind, and an int 42 and a
// string "42" would print alike, so the kind is read from the SQLite file directly.
TEST_P(PrefsSetTest, StoresTheInferredOrAskedKind) {
  std::vector<std::string> args = {"set"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const Outcome set = Prefs(dir_.Path(), args);
  ASSERT_EQ(set.code, 0) << set.err;
  EXPECT_EQ(set.out, "");

  const std::string& key = GetParam().key;
  const Outcome get = Prefs(dir_.Path(), {"get", key});
  EXPECT_EQ(get.code, 0);
  EXPECT_EQ(get.out, GetParam().value + "\n");
  host::SqlitePrefStore store(dir_ / "prefs" / "prefs.sqlite3");
  ASSERT_TRUE(store.Entry(key).has_value());
  EXPECT_EQ(store.Entry(key)->kind, GetParam().kind);
}

// Without a flag the whole word decides: "120" is an int, "0.5" and "1e3" are floats, and "12abc"
// is text because letters follow the digits. Held in a 32-bit float, where neighbours of that size
// lie 8192 apart, 99999999999 becomes 99999997952, which is expected to print as 100000000000.
INSTANTIATE_TEST_SUITE_P(
    Values, PrefsSetTest,
    testing::Values(SetCase{{"Coins", "120"}, "Coins", "int", "120"},
                    SetCase{{"Coins", "-5"}, "Coins", "int", "-5"},
                    SetCase{{"--", "Coins", "-5"}, "Coins", "int", "-5"},
                    SetCase{{"Volume", "0.5"}, "Volume", "float", "0.5"},
                    SetCase{{"Volume", "1e3"}, "Volume", "float", "1000"},
                    SetCase{{"Coins", "+7"}, "Coins", "int", "7"},
                    SetCase{{"Big", "99999999999", "--float"}, "Big", "float", "100000000000"},
                    SetCase{{"Name", "plum tree"}, "Name", "string", "plum tree"},
                    SetCase{{"Name", "nan", "--string"}, "Name", "string", "nan"},
                    SetCase{{"Name", "1e39", "--string"}, "Name", "string", "1e39"},
                    SetCase{{"Name", "12abc"}, "Name", "string", "12abc"},
                    SetCase{{"Name", ""}, "Name", "string", ""},
                    SetCase{{"Code", "42", "--string"}, "Code", "string", "42"},
                    SetCase{{"Ratio", "3", "--float"}, "Ratio", "float", "3"},
                    SetCase{{"--int", "Level", "7"}, "Level", "int", "7"}),
    testing_support::PrintedName());

TEST(PrefsCommandTest, ListGetAndDeleteOnAStore) {
  TempDir dir;
  // Nothing saved yet: list prints nothing, get fails, and neither creates a store.
  EXPECT_EQ(Prefs(dir.Path(), {"list"}).code, 0);
  const Outcome none = Prefs(dir.Path(), {"get", "Coins"});
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("\"Coins\""), std::string::npos) << none.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs"));

  // The keys are stored as b, a, c so that the sorted listing below cannot be mere insertion
  // order.
  ASSERT_EQ(Prefs(dir.Path(), {"set", "b", "two\tlines\nhere"}).code, 0);
  ASSERT_EQ(Prefs(dir.Path(), {"set", "a", "1"}).code, 0);
  ASSERT_EQ(Prefs(dir.Path(), {"set", "c", "2.25"}).code, 0);
  const Outcome list = Prefs(dir.Path(), {"list"});
  EXPECT_EQ(list.code, 0);
  // Tabs part the columns of a listing and newlines its rows, so those inside a value are written
  // as a backslash and a letter; `get` prints the same value raw.
  EXPECT_EQ(list.out, "a\tint\t1\nb\tstring\ttwo\\tlines\\nhere\nc\tfloat\t2.25\n");
  EXPECT_EQ(Prefs(dir.Path(), {"get", "b"}).out, "two\tlines\nhere\n");

  const Outcome missing = Prefs(dir.Path(), {"get", "zzz"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_FALSE(missing.err.empty());

  EXPECT_EQ(Prefs(dir.Path(), {"delete", "a"}).code, 0);
  EXPECT_EQ(Prefs(dir.Path(), {"delete", "a"}).code, 1);
  EXPECT_EQ(Prefs(dir.Path(), {"get", "a"}).code, 1);
  EXPECT_EQ(Prefs(dir.Path(), {"list"}).out, "b\tstring\ttwo\\tlines\\nhere\nc\tfloat\t2.25\n");

  struct stat info {};
  ASSERT_EQ(stat((dir / "prefs").c_str(), &info), 0);
  // st_mode also holds the file type; the mask leaves the permission bits. 0700 keeps the
  // directory to its owner.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(PrefsCommandTest, ValueOfTheWrongKindIsRefused) {
  TempDir dir;
  ASSERT_EQ(Prefs(dir.Path(), {"set", "Coins", "5"}).code, 0);
  // The refusals all run against the same store, so the final `get` shows that none of the four
  // touched the 5.
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"set", "Coins", "abc", "--int"},
                                             {"set", "Coins", "2.5", "--int"},
                                             {"set", "Coins", "inf", "--float"},
                                             {"set", "Coins", "1x", "--float"}}) {
    const Outcome refused = Prefs(dir.Path(), args);
    EXPECT_EQ(refused.code, 2) << args[2];
    EXPECT_FALSE(refused.err.empty());
  }
  EXPECT_EQ(Prefs(dir.Path(), {"get", "Coins"}).out, "5\n");
}

// A value that reads as a number but is neither an int nor a finite float is refused, not
// rounded or kept as a text: it would not read back as it was typed.
struct RefusedCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::vector<std::string> args;  // after "set"
  // The whole of standard error but its closing newline, which the test adds.
  std::string err;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class PrefsSetRefusalTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(PrefsSetRefusalTest, IsOneLineAndExitCodeTwoAndWritesNothing) {
  TempDir dir;
  // A preference is saved first so that a write that slipped through would show in the listing: as
  // a changed Coins, or as a new row for Big or Ratio.
  ASSERT_EQ(Prefs(dir.Path(), {"set", "Coins", "5"}).code, 0);
  std::vector<std::string> args = {"set"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const Outcome refused = Prefs(dir.Path(), args);
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, GetParam().err + "\n");
  EXPECT_EQ(Prefs(dir.Path(), {"list"}).out, "Coins\tint\t5\n");
}

// -2147483649 and 2147483648 sit one step outside the 32-bit range, and 1e39 lies above the
// largest float, about 3.4e38. Without a kind flag the message proposes flags to give; with one it
// only says what the value is not.
INSTANTIATE_TEST_SUITE_P(
    Values, PrefsSetRefusalTest,
    testing::Values(
        RefusedCase{"BeyondAFloat",
                    {"Coins", "1e39"},
                    "prefs set: \"1e39\" is not a finite number a float holds; give --string to "
                    "store the text"},
        RefusedCase{"NotANumber",
                    {"Ratio", "nan"},
                    "prefs set: \"nan\" is not a finite number a float holds; give --string to "
                    "store the text"},
        RefusedCase{"Infinite",
                    {"--", "Ratio", "-inf"},
                    "prefs set: \"-inf\" is not a finite number a float holds; give --string to "
                    "store the text"},
        RefusedCase{"BeyondAnInt",
                    {"Big", "99999999999"},
                    "prefs set: \"99999999999\" is outside the integers a preference holds "
                    "(-2147483648 to 2147483647); give --float to store it rounded to a float, "
                    "or --string"},
        RefusedCase{"BelowAnInt",
                    {"Coins", "-2147483649"},
                    "prefs set: \"-2147483649\" is outside the integers a preference holds "
                    "(-2147483648 to 2147483647); give --float to store it rounded to a float, "
                    "or --string"},
        RefusedCase{"AskedIntBeyondAnInt",
                    {"Coins", "2147483648", "--int"},
                    "prefs set: not an integer from -2147483648 to 2147483647: \"2147483648\""},
        RefusedCase{"AskedFloatBeyondAFloat",
                    {"Coins", "1e39", "--float"},
                    "prefs set: not a finite float: \"1e39\""}),
    [](const testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

// --- a store the disk has spoilt: every command that could not do its work says so ---

struct DamagedCase {
  StoreDamage damage;
  std::vector<std::string> args;  // after "prefs"
  int code;
  std::string out;  // the whole of standard output
  std::string err;  // what standard error holds
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << testing_support::StoreDamageName(c.damage) << "_" << c.args[0];
}

class PrefsDamagedStoreTest : public testing::TestWithParam<DamagedCase> {};

// The expected code comes from the case: `get` on ReadOnlyFormat is the one that succeeds, with 0
// and the stored 5.
TEST_P(PrefsDamagedStoreTest, AFailedReadOrWriteGivesExitCodeOneAndNoRows) {
  TempDir dir;
  testing_support::MakeDamagedStore(dir.Path(), GetParam().damage);
  const Outcome run = Prefs(dir.Path(), GetParam().args);
  EXPECT_EQ(run.code, GetParam().code) << run.err;
  EXPECT_EQ(run.out, GetParam().out);
  EXPECT_NE(run.err.find(GetParam().err), std::string::npos) << run.err;
}

const std::string OPEN = "cannot open the preference store ";

// The messages show how far each command gets. GarbageBytes and DirectoryInPlace already fail at
// opening. CorruptTable opens but cannot be read, and `delete` fails there with "cannot read"
// because it looks the key up first. ReadOnlyFormat can be read, so its `delete` gets past that
// step and fails at the deletion itself.
INSTANTIATE_TEST_SUITE_P(
    Damages, PrefsDamagedStoreTest,
    testing::Values(
        DamagedCase{StoreDamage::GarbageBytes, {"list"}, 1, "", OPEN},
        DamagedCase{StoreDamage::GarbageBytes, {"set", "Coins", "7"}, 1, "", OPEN},
        DamagedCase{StoreDamage::DirectoryInPlace, {"get", "Coins"}, 1, "", OPEN},
        DamagedCase{StoreDamage::DirectoryInPlace, {"set", "Coins", "7"}, 1, "", OPEN},
        DamagedCase{StoreDamage::CorruptTable, {"list"}, 1, "", "cannot list the preferences in "},
        DamagedCase{
            StoreDamage::CorruptTable, {"get", "Coins"}, 1, "", "cannot read \"Coins\" in "},
        DamagedCase{
            StoreDamage::CorruptTable, {"delete", "Coins"}, 1, "", "cannot read \"Coins\" in "},
        DamagedCase{
            StoreDamage::CorruptTable, {"set", "Coins", "7"}, 1, "", "cannot write \"Coins\" in "},
        DamagedCase{StoreDamage::ReadOnlyFormat, {"get", "Coins"}, 0, "5\n", ""},
        DamagedCase{StoreDamage::ReadOnlyFormat,
                    {"set", "Coins", "7"},
                    1,
                    "",
                    "cannot write \"Coins\" in "},
        DamagedCase{StoreDamage::ReadOnlyFormat,
                    {"delete", "Coins"},
                    1,
                    "",
                    "cannot delete \"Coins\" in "}),
    testing_support::PrintedName());

// The conflict is found while parsing, so the command is never run. The parser is built here and
// not through Prefs() so that the expected exception is tied to the parse alone. ParseError is the
// base of CLI11's parsing errors, which leaves the exact class open.
TEST(PrefsCommandTest, KindFlagsExcludeEachOther) {
  CLI::App app;
  plumvale::PrefsCommand command(app);
  std::vector<std::string> args = {"plumvale", "prefs", "set", "k", "1", "--int", "--string"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  EXPECT_THROW(app.parse(static_cast<int>(argv.size()), argv.data()), CLI::ParseError);
}

}  // namespace
