// Values on the command line that do not read as what their option takes, run as the built
// program: each is refused with one line naming the option and exit code 2, before anything
// runs or is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using testing_support::Lines;
using testing_support::ProgramRun;
using testing_support::RunPlumvale;
using testing_support::TempDir;

// One row of the refusal table: the program is started once with `args`, and its whole error
// output is held against `err`. To cover another refused value, add a row; the test body stays as
// it is.
struct RefusedCase {
  const char* name;
  // A std::vector<std::string>, so that "DATA" can be swapped for a real path at run time. Rows
  // for `sim` and `levels` leave it out, as they pass no data directory.
  Args args;        // "DATA" stands for an empty data directory
  // Compared in full and not as a fragment, so a change to the wording of a message has to be made
  // here too.
  std::string err;  // the one line on standard error
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusedCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

// Holds no state of its own; it ties the parameter type to the test, and what a case needs is made
// in the test body.
class RefusedValueTest : public testing::TestWithParam<RefusedCase> {};

// Swaps the placeholder for a fresh directory, runs the program once, then checks exit code,
// output, error text and the disk. The checks are EXPECT and not ASSERT, so one run shows
// everything that differs.
TEST_P(RefusedValueTest, IsOneLineAndExitCodeTwo) {
  // Made before the arguments because its path goes into them, and still needed after the run to
  // look for `prefs`.
  const TempDir data;
  Args args;
  for (const std::string& arg : GetParam().args) {
    // An argument is swapped when it equals "DATA" as a whole; the option `--data-dir` before it
    // passes through unchanged.
    args.push_back(arg == "DATA" ? data.Path().string() : arg);
  }
  const ProgramRun run = RunPlumvale(args);
  // The error text is added to a failure here, since a wrong exit code alone would not tell which
  // message the program gave.
  EXPECT_EQ(run.code, 2) << run.err;
  EXPECT_EQ(run.out, "");
  // `Args` serves here as a plain list of strings. Comparing with a list of one element makes a
  // second line, such as a usage hint, fail as surely as a wrong first line.
  EXPECT_EQ(Lines(run.err), Args{GetParam().err});
  // Bears on the rows that pass DATA, among them the `prefs set` ones, where a value let through
  // would have to be stored.
  EXPECT_FALSE(fs::exists(data / "prefs")) << "nothing is written";
}

// This message does not quote the value, so the three size rows share it whole. 4294967297 is 2^32
// + 1: cut down to 32 bits it would become 1, and "4294967297x2" would pass as a valid 1x2.
const std::string SIZE = "--size: expected WIDTHxHEIGHT, each 1 to 16384 pixels, e.g. 540x960";
// Shared by two rows that fail differently: 2026-02-30 10:00 has the right shape but names a day
// February lacks, while 2026-02-03 is a real date with the time left off.
const std::string CLOCK = "--clock: expected a local time YYYY-MM-DD HH:MM, e.g. 2026-12-25 09:30";
// Ends in a space because each row appends its own quoted value, as in PACE + "\"inf\"". The rows
// cover both halves of the rule: inf and nan are not finite, and -1 is finite but below 0.
const std::string PACE = "--tap-pace: expected a finite number of seconds >= 0, got ";
// Starts with the closing quote of the value, so a row supplies the text up to it: "prefs set:
// \"1e39" + FLOAT_ONLY. 1e39 is a fine double but lies above the largest float, about 3.4e38, so
// reading it as a double first does not let it through.
const std::string FLOAT_ONLY =
    "\" is not a finite number a float holds; give --string to store "
    "the text";

// The game's options come with --headless and a short run, so that a value let through shows
// as a run rather than a window.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValueTest,
    testing::Values(
        RefusedCase{"SizeBeyondAnInt",
                    {"--headless", "--frames", "5", "--data-dir", "DATA", "--size", "4294967297x2"},
                    SIZE},
        RefusedCase{"SizeWithTrailingText",
                    {"--headless", "--frames", "5", "--data-dir", "DATA", "--size", "540x960y"},
                    SIZE},
        RefusedCase{"SizeOfNothing",
                    {"--headless", "--frames", "5", "--data-dir", "DATA", "--size", "0x960"},
                    SIZE},
        RefusedCase{
            "ClockOnTheThirtiethOfFebruary",
            {"--headless", "--frames", "5", "--data-dir", "DATA", "--clock", "2026-02-30 10:00"},
            CLOCK},
        RefusedCase{"ClockWithoutTheTime",
                    {"--headless", "--frames", "5", "--data-dir", "DATA", "--clock", "2026-02-03"},
                    CLOCK},
        RefusedCase{"NegativeFrames",
                    {"--headless", "--data-dir", "DATA", "--frames", "-5"},
                    "--frames: expected a whole number from 1 up, got \"-5\""},
        RefusedCase{"NoFrames",
                    {"--headless", "--data-dir", "DATA", "--frames", "0"},
                    "--frames: expected a whole number from 1 up, got \"0\""},
        RefusedCase{"FractionOfAFrame",
                    {"--headless", "--data-dir", "DATA", "--frames", "2.5"},
                    "--frames: expected a whole number from 1 up, got \"2.5\""},
        RefusedCase{"LevelBeyondAnInt",
                    {"--headless", "--frames", "5", "--data-dir", "DATA", "--level", "4294967297"},
                    "--level: expected a whole number from 1 up, got \"4294967297\""},
        RefusedCase{"ModeByItsNumber",
                    {"--headless", "--frames", "5", "--data-dir", "DATA", "--mode", "1"},
                    "--mode: expected Normal or Tripple, got \"1\""},
        RefusedCase{"NegativeSeed",
                    {"--headless", "--frames", "5", "--data-dir", "DATA", "--seed", "-1"},
                    "--seed: expected a whole number from 0 up, got \"-1\""},
        RefusedCase{"HexadecimalSeed",
                    {"--headless", "--frames", "5", "--data-dir", "DATA", "--seed", "0x10"},
                    "--seed: expected a whole number from 0 up, got \"0x10\""},
        RefusedCase{"UnknownOption",
                    {"--headless", "--frames", "5", "--data-dir", "DATA", "--colour", "red"},
                    "The following arguments were not expected: red --colour"},
        RefusedCase{"NoRuns",
                    {"sim", "--levels", "1-1", "--runs", "0"},
                    "--runs: expected a whole number from 1 to 10000, got \"0\""},
        RefusedCase{"ThreePartLevelRange",
                    {"sim", "--levels", "1-2-3"},
                    "--levels: expected A-B or A, with 1 <= A <= B, got \"1-2-3\""},
        RefusedCase{"LevelRangeWithTrailingText",
                    {"sim", "--levels", "1-1x"},
                    "--levels: expected A-B or A, with 1 <= A <= B, got \"1-1x\""},
        RefusedCase{"BackwardsLevelRange",
                    {"sim", "--levels", "3-2"},
                    "--levels: expected A-B or A, with 1 <= A <= B, got \"3-2\""},
        RefusedCase{"LevelsPastTheCatalogue",
                    {"sim", "--levels", "1-99999"},
                    "sim: --levels 1-99999: the catalogue has levels 1 to 64"},
        RefusedCase{
            "InfiniteTapPace", {"sim", "--levels", "1-1", "--tap-pace", "inf"}, PACE + "\"inf\""},
        RefusedCase{
            "TapPaceNotANumber", {"sim", "--levels", "1-1", "--tap-pace", "nan"}, PACE + "\"nan\""},
        RefusedCase{
            "NegativeTapPace", {"sim", "--levels", "1-1", "--tap-pace", "-1"}, PACE + "\"-1\""},
        RefusedCase{"UnknownPlayer",
                    {"sim", "--levels", "1-1", "--player", "robot"},
                    "--player: expected perfect or human, got \"robot\""},
        RefusedCase{"NoJobs",
                    {"sim", "--levels", "1-1", "--jobs", "0"},
                    "--jobs: expected a whole number from 1 up, got \"0\""},
        RefusedCase{"SeedsPastTheLargest",
                    {"sim", "--levels", "1-1", "--runs", "2", "--seed", "18446744073709551615"},
                    "sim: --seed 18446744073709551615 with --runs 2 goes past the largest seed"},
        RefusedCase{"PreferenceBeyondAFloat",
                    {"prefs", "set", "k", "1e39", "--data-dir", "DATA"},
                    "prefs set: \"1e39" + FLOAT_ONLY},
        RefusedCase{"PreferenceNotANumber",
                    {"prefs", "set", "k", "nan", "--data-dir", "DATA"},
                    "prefs set: \"nan" + FLOAT_ONLY},
        RefusedCase{"PreferenceBeyondAnInt",
                    {"prefs", "set", "k", "99999999999", "--data-dir", "DATA"},
                    "prefs set: \"99999999999\" is outside the integers a preference holds "
                    "(-2147483648 to 2147483647); give --float to store it rounded to a float, "
                    "or --string"},
        RefusedCase{"NegativeLevelIndex",
                    {"levels", "upgrade-tripple-level", "--index", "-1", "--items", "apple",
                     "--content", "/nonexistent/plumvale-content"},
                    "--index: expected a whole number from 0 up, got \"-1\""}),
    [](const testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

// A number is read in decimal whatever its leading zeros: CLI11 alone reads "010" as octal 8.
TEST(CommandLineValues, LeadingZerosAreDecimal) {
  const TempDir data;
  // "010" tells the two readings apart, as 10 frames in decimal and 8 in octal. `--stats` makes
  // the program print the frame count that is looked for below.
  const ProgramRun run =
      RunPlumvale({"--headless", "--frames", "010", "--stats", "--data-dir", data.Path().string()});
  // Fatal, because without a completed run there is no count to look for.
  ASSERT_EQ(run.code, 0) << run.err;
  // The space after the number is part of the match: it keeps "frames: 100" from passing for 10.
  EXPECT_NE(run.out.find("frames: 10 "), std::string::npos) << run.out;
}

}  // namespace
