/*
 * Checks how text, objects, lines and preferences are written to and read from the data directory.
 * Paths builds the locations, ObjectSerializer writes and ObjectDeserializer reads back, so most
 * file tests make a round trip through all three. Write failures share one report for the whole
 * process, and that state has to be reset around each test. PrefsUtil stores booleans, dates and
 * timestamps in the preference store and returns the caller's default when a value is absent or
 * unreadable.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "host/Files.h"
#include "host/PrefStore.h"
#include "services/FileUtils.h"
#include "services/ObjectDeserializer.h"
#include "services/ObjectSerializer.h"
#include "services/Paths.h"
#include "services/PrefsUtil.h"
#include "support/CaseNames.h"

namespace {

namespace fs = std::filesystem;
using Brindle::ObjectDeserializer;
using Brindle::ObjectSerializer;
using Brindle::Paths;
using Brindle::PrefsUtil;

// A record as the cached logs keep theirs: fields in declaration order.
struct Report {
  std::string Description;
  int32_t Count = 0;
  bool Sent = false;
  float Weight = 0.0f;
};
void to_json(host::Json& j, const Report& r) {
  j = host::Json{
      {"Description", r.Description}, {"Count", r.Count}, {"Sent", r.Sent}, {"Weight", r.Weight}};
}
// at() throws when a key is missing, so this reads complete records only. A partial text such as
// {"Count":9} needs the other fields supplied before it gets here.
void from_json(const host::Json& j, Report& r) {
  j.at("Description").get_to(r.Description);
  j.at("Count").get_to(r.Count);
  j.at("Sent").get_to(r.Sent);
  j.at("Weight").get_to(r.Weight);
}

class StorageTest : public testing_support::ServicesTest {
 protected:
  // The reported flag outlives a test, so it is cleared on both sides: an earlier failure must not
  // silence a report expected here, nor one made here silence a later test.
  void SetUp() override {
    ServicesTest::SetUp();
    ObjectSerializer::ResetDidLogError();
  }
  void TearDown() override {
    ObjectSerializer::ResetDidLogError();
    ServicesTest::TearDown();
  }
  size_t ErrorLines() { return logs.Count(host::LogLevel::Error); }
};

TEST_F(StorageTest, PathsLieUnderTheDataDirectory) {
  EXPECT_EQ(Paths::RootDirectory(), dataDir.Path());
  EXPECT_EQ(Paths::ErrorLogsCacheDirectory(), dataDir.Path() / "ErrorLogsCache");
  EXPECT_EQ(Paths::UserBackupSavePath(), dataDir.Path() / "bayani.bak");
  // A trailing slash is not doubled. An absolute second part replaces the first entirely, as
  // joining with std::filesystem::path does.
  EXPECT_EQ(Paths::Combine("a/", "b"), fs::path("a/b"));
  EXPECT_EQ(Paths::Combine("a", "/abs"), fs::path("/abs"));
}

// Neither Errors nor deep exists beforehand, so the write has to create both levels.
TEST_F(StorageTest, WriteTextCreatesAMissingFolderFirst) {
  const fs::path file = Paths::CombineToRoot("Errors/deep/report.json");
  ASSERT_TRUE(ObjectSerializer::WriteText(file, "text", true));
  EXPECT_EQ(ObjectDeserializer::ReadFile(file), "text");
}

// An empty folder in the way is removed and the file takes its name. A folder with contents is
// left alone and makes the write fail, which the failure test below uses.
TEST_F(StorageTest, WriteTextReplacesAnEmptyFolderOfThatName) {
  const fs::path file = Paths::CombineToRoot("Crashes");
  fs::create_directory(file);
  ASSERT_TRUE(ObjectSerializer::WriteText(file, "queue", false));
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(ObjectDeserializer::ReadFile(file), "queue");
}

TEST_F(StorageTest, AnAtomicWriteReplacesTheContentAndLeavesNoTemporary) {
  const fs::path file = Paths::CombineToRoot("cache.json");
  ASSERT_TRUE(ObjectSerializer::WriteText(file, "old", true));
  ASSERT_TRUE(ObjectSerializer::WriteText(file, "new", true));
  EXPECT_EQ(ObjectDeserializer::ReadFile(file), "new");
  // The listing would also show a temporary file left behind by either write.
  EXPECT_EQ(host::Files::ListDirectory(dataDir.Path(), host::Files::Entries::Files),
            (std::vector<std::string>{"cache.json"}));
}

// Both writes fail, one atomic and one not, yet a single error line appears: the two kinds share
// the same report. The return value still tells the caller about each failure.
TEST_F(StorageTest, OnlyTheFirstWriteFailureOfTheProcessIsReported) {
  fs::create_directories(Paths::CombineToRoot("full/inside"));  // a folder that is not empty
  EXPECT_FALSE(ObjectSerializer::WriteText(Paths::CombineToRoot("full"), "a", true));
  EXPECT_FALSE(ObjectSerializer::WriteText(Paths::CombineToRoot("full"), "b", false));
  EXPECT_EQ(ErrorLines(), 1u);
  EXPECT_TRUE(ObjectSerializer::DidLogError());
}

// The disk-full message returns false without using up the report, so the permission error after
// it still gets through. Repeating that error returns false because the report is now spent.
TEST_F(StorageTest, AFullDiskIsNeverReportedAndKeepsTheOneReport) {
  EXPECT_FALSE(ObjectSerializer::LogError("Disk full: cache.json"));
  EXPECT_FALSE(ObjectSerializer::DidLogError());
  EXPECT_TRUE(ObjectSerializer::LogError("Permission denied"));
  EXPECT_FALSE(ObjectSerializer::LogError("Permission denied"));
}

// ReadFile gives an empty string for a folder or a missing file, so its result cannot be told from
// that of an empty file. ReadAllLines and Deserialize return no value instead, which keeps the
// cases apart.
TEST_F(StorageTest, ReadsOfFoldersAndMissingFilesAreEmpty) {
  EXPECT_EQ(ObjectDeserializer::ReadFile(dataDir.Path()), "");
  EXPECT_EQ(ObjectDeserializer::ReadFile(Paths::CombineToRoot("missing/file")), "");
  EXPECT_EQ(ObjectDeserializer::ReadAllLines(Paths::CombineToRoot("missing")), std::nullopt);
  EXPECT_EQ(ObjectDeserializer::Deserialize<Report>(Paths::CombineToRoot("missing")), std::nullopt);
}

TEST_F(StorageTest, AnObjectIsWrittenWithItsFieldsInDeclarationOrderAndReadBack) {
  const fs::path file = Paths::CombineToRoot("report");
  // A weight of 0.5 is exact in binary, so the float prints as 0.5 with no stray digits and the
  // text can be compared exactly.
  ASSERT_TRUE(ObjectSerializer::Serialize(file, Report{"null key", 3, true, 0.5f}, true));
  EXPECT_EQ(ObjectDeserializer::ReadFile(file),
            R"({"Description":"null key","Count":3,"Sent":true,"Weight":0.5})");
  const std::optional<Report> back = ObjectDeserializer::Deserialize<Report>(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Description, "null key");
  EXPECT_EQ(back->Count, 3);
}

// Broken content is treated differently from a missing file: it raises a DataError, where a
// missing file gives an empty result.
TEST_F(StorageTest, MalformedJsonRaisesNamingTheFile) {
  const fs::path file = Paths::CombineToRoot("broken");
  ASSERT_TRUE(ObjectSerializer::WriteText(file, "{\"Count\":", false));
  EXPECT_THROW(ObjectDeserializer::Deserialize<Report>(file), host::DataError);
}

// The existing record supplies what the text leaves out. Count goes from 1 to 9 and Sent becomes
// true, while Description keeps its old value. A missing file is reported with false.
TEST_F(StorageTest, ADataAssetKeepsTheFieldsTheTextDoesNotName) {
  Report asset{"kept", 1, false, 2.0f};
  ObjectDeserializer::DeserializeDataAssetFromJson(R"({"Count":9,"Sent":true})", asset);
  EXPECT_EQ(asset.Description, "kept");
  EXPECT_EQ(asset.Count, 9);
  EXPECT_TRUE(asset.Sent);
  EXPECT_FALSE(ObjectDeserializer::DeserializeDataAsset(Paths::CombineToRoot("none"), asset));
}

// Each line, the last one included, ends with \n on disk. Reading back does not turn that final
// line end into a third, empty line.
TEST_F(StorageTest, LinesAreWrittenAndReadBack) {
  const fs::path file = Paths::CombineToRoot("ErrorLogsCache/0.1.0");
  ObjectSerializer::WriteAllLines(file, {"first", "second"});
  EXPECT_EQ(ObjectDeserializer::ReadFile(file), "first\nsecond\n");
  EXPECT_EQ(ObjectDeserializer::ReadAllLines(file), (std::vector<std::string>{"first", "second"}));
}

// The backup path is fixed, so the second copy must overwrite the first; a copy that refused an
// existing target would leave "one" there.
TEST_F(StorageTest, ABackupCopyReplacesTheOlderOne) {
  const fs::path file = Paths::UserSavePath();
  ASSERT_TRUE(ObjectSerializer::WriteText(file, "one", true));
  ObjectSerializer::CreateBackup(file);
  ASSERT_TRUE(ObjectSerializer::WriteText(file, "two", true));
  ObjectSerializer::CreateBackup(file);
  EXPECT_EQ(ObjectDeserializer::ReadFile(Paths::UserBackupSavePath()), "two");
}

TEST_F(StorageTest, AnAsynchronousWriteCompletesOnTheMainThread) {
  // Empty until the callback has run, so the loop below can tell a write still under way from one
  // that returned false. The file is read only after completion.
  std::optional<bool> result;
  ObjectSerializer::WriteTextAsync(Paths::CombineToRoot("async"), "later", true)
      ->OnSuccess([&](Brindle::IFuture<bool>& f) { result = f.Value(); });
  ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(*result);
  EXPECT_EQ(ObjectDeserializer::ReadFile(Paths::CombineToRoot("async")), "later");
}

struct BoolCase {
  std::string name;
  // Without a value the test writes no preference, and the read has to fall back to the default.
  std::optional<int32_t> stored;
  bool defaultValue;
  bool want;
};
class PrefsUtilBoolTest : public testing_support::ServicesTest,
                          public ::testing::WithParamInterface<BoolCase> {};

TEST_P(PrefsUtilBoolTest, ReadsOneAsTrue) {
  const BoolCase& c = GetParam();
  if (c.stored) host::Prefs::SetInt("flag", *c.stored);
  EXPECT_EQ(PrefsUtil::GetBool("flag", c.defaultValue), c.want);
}

// 1 alone reads as true; 2 reads as false, so a nonzero value is not enough. Each stored case has
// a default opposite to the wanted result, so a read that ignored the store would fail.
INSTANTIATE_TEST_SUITE_P(
    Values, PrefsUtilBoolTest,
    ::testing::Values(BoolCase{"AbsentDefaultTrue", std::nullopt, true, true},
                      BoolCase{"AbsentDefaultFalse", std::nullopt, false, false},
                      BoolCase{"One", 1, false, true}, BoolCase{"Zero", 0, true, false},
                      BoolCase{"Two", 2, true, false}),
    testing_support::CaseName());

class PrefsUtilTest : public testing_support::ServicesTest {};

TEST_F(PrefsUtilTest, ABoolIsStoredAsOneOrZero) {
  PrefsUtil::SetBool("permanentlyOptedOut", true);
  EXPECT_EQ(host::Prefs::GetInt("permanentlyOptedOut"), 1);
  PrefsUtil::SetBool("permanentlyOptedOut", false);
  // The default of 5 shows that a 0 was really stored; had the key been removed, 5 would come
  // back.
  EXPECT_EQ(host::Prefs::GetInt("permanentlyOptedOut", 5), 0);
}

TEST_F(PrefsUtilTest, ADateIsReadBackAndTheDefaultStandsForAnAbsentOrUnreadableOne) {
  using namespace std::chrono;
  // Built to whole seconds because the stored text has no finer part, so the value read back can
  // equal the original.
  const PrefsUtil::Date date = sys_days(year(2041) / 3 / 9) + hours(17) + minutes(5) + seconds(2);
  const PrefsUtil::Date fallback = sys_days(year(2000) / 1 / 1);
  PrefsUtil::SetDate("lastSeen", date);
  EXPECT_EQ(PrefsUtil::GetDate("lastSeen", fallback), date);
  EXPECT_EQ(host::Prefs::GetString("lastSeen"), "2041-03-09 17:05:02");
  EXPECT_EQ(PrefsUtil::GetDate("never", fallback), fallback);
  host::Prefs::SetString("spoilt", "not a date");
  EXPECT_EQ(PrefsUtil::GetDate("spoilt", fallback), fallback);
  // The shape is right but February has no 30th day. The fallback is returned, and the date does
  // not roll over into March.
  host::Prefs::SetString("spoilt", "2041-02-30 10:00:00");
  EXPECT_EQ(PrefsUtil::GetDate("spoilt", fallback), fallback);
}

TEST_F(PrefsUtilTest, TimestampsKeepSixtyFourBitsInTheStore) {
  // Cut to 32 signed bits this would become -192522496, so an equal value read back proves that
  // the full width was kept.
  const int64_t after2038 = 4'102'444'800;  // 2100-01-01, beyond a 32-bit count
  PrefsUtil::SetTimestamp("expirationTimestamp", after2038);
  EXPECT_EQ(PrefsUtil::GetTimestamp("expirationTimestamp", 0), after2038);
  EXPECT_EQ(PrefsUtil::GetTimestamp("absent", -1), -1);
  // The digits at the start are not enough: the trailing letter makes the whole text unreadable,
  // so the result is the default 7 and not 12.
  host::Prefs::SetString("spoilt", "12x");
  EXPECT_EQ(PrefsUtil::GetTimestamp("spoilt", 7), 7);
}

}  // namespace
