// The desktop mail: the RFC 5322 text of a message, the .eml file in the data directory, and
// the opener started without a shell (a stand-in opener on PATH notes what it was given).

#include "services/MailPlugin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/Files.h"
#include "host/WallClock.h"
#include "support/EngineFixture.h"
#include "support/Environment.h"
#include "support/TempDir.h"

namespace {

using Brindle::Mail::MailPlugin;

constexpr int64_t CHRISTMAS_NOON = 1798200000;  // Fri, 25 Dec 2026 12:00:00 UTC

// Binary mode keeps the CR LF pairs as they are on disk. A file that cannot be opened gives an
// empty string, so a comparison with real content fails instead of throwing.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lone \n inside the message comes out as \r\n, and the last line gets a line end although the
// input had none. The empty line is what separates headers from body.
TEST(MailTextTest, HeadersThenTheMessageWithCrLfLines) {
  EXPECT_EQ(MailPlugin::Compose("help@example.org", "Plumvale Support", "UDID: 42\nTechnical: x",
                                CHRISTMAS_NOON),
            "Date: Fri, 25 Dec 2026 12:00:00 +0000\r\n"
            "To: help@example.org\r\n"
            "Subject: Plumvale Support\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: text/plain; charset=UTF-8\r\n"
            "Content-Transfer-Encoding: 8bit\r\n"
            "X-Unsent: 1\r\n"
            "\r\n"
            "UDID: 42\r\n"
            "Technical: x\r\n");
}

// Every CR and every LF in a header value turns into one space, so \r\n leaves two spaces in the
// To line and \n leaves one in the Subject line. The text after the break stays part of the value
// and cannot start a line of its own.
TEST(MailTextTest, ALineBreakInAHeaderValueAddsNoHeader) {
  const std::string text = MailPlugin::Compose("a@example.org\r\nBcc: spy@example.org",
                                               "Hi\nBcc: spy@example.org", "", CHRISTMAS_NOON);
  EXPECT_NE(text.find("To: a@example.org  Bcc: spy@example.org\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Subject: Hi Bcc: spy@example.org\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("\nBcc:"), std::string::npos) << text;
}

TEST(MailTextTest, ANonAsciiSubjectIsEncodedInWholeCharacters) {
  // 30 two-byte characters: 60 bytes, more than one encoded word holds.
  std::string subject;
  // Three of these characters are six bytes, which Base64 writes as eight letters without padding,
  // so the encoded subject repeats the group w6nDqcOp.
  for (int i = 0; i < 30; ++i) subject += "\xC3\xA9";
  const std::string text = MailPlugin::Compose("a@example.org", subject, "", CHRISTMAS_NOON);
  // One word holds 21 whole characters (42 bytes); the rest go on a continuation line.
  EXPECT_NE(text.find("Subject: =?UTF-8?B?" + std::string("w6nDqcOp")), std::string::npos) << text;
  // The cut runs up to the MIME-Version line and not to the first CR LF, so that the continuation
  // line is included.
  const size_t subjectAt = text.find("Subject: ");
  const std::string header = text.substr(subjectAt, text.find("\r\nMIME") - subjectAt);
  EXPECT_NE(header.find("?=\r\n =?UTF-8?B?"), std::string::npos) << header;
  // Walks the header line by line, stepping over the two bytes of each CR LF; the last line has
  // none, so its end is the string's end. The first line is the tightest: 9 for "Subject: ", 12
  // for the word's frame and 56 letters make 77. A 22nd character would need 60 letters and give
  // 81.
  for (size_t start = 0, end; start < header.size(); start = end + 2) {
    end = header.find("\r\n", start);
    if (end == std::string::npos) end = header.size();
    EXPECT_LE(end - start, 78u) << header;
  }
}

// \r\n counts as one break, a lone \r or \n as one each, and \n\n keeps its empty line.
TEST(MailTextTest, LineEndsAreMadeCrLfAndLongLinesAreBroken) {
  const std::string text =
      MailPlugin::Compose("a@example.org", "s", "one\r\ntwo\rthree\n\nfive", CHRISTMAS_NOON);
  EXPECT_TRUE(text.ends_with("\r\n\r\none\r\ntwo\r\nthree\r\n\r\nfive\r\n")) << text;

  // The limit of 998 leaves out the line end, so 2500 characters split into 998, 998 and 504. The
  // body starts four bytes after the first empty line's CR LF CR LF begins.
  const std::string longLine(2500, 'x');
  const std::string broken = MailPlugin::Compose("a@example.org", "s", longLine, CHRISTMAS_NOON);
  const std::string body = broken.substr(broken.find("\r\n\r\n") + 4);
  EXPECT_EQ(body, std::string(998, 'x') + "\r\n" + std::string(998, 'x') + "\r\n" +
                      std::string(504, 'x') + "\r\n");
}

class MailFileTest : public testing_support::EngineTest {
 protected:
  // Mail names and Date headers come from the clock, so it is fixed before anything runs. With
  // neither display variable set there is no desktop session and a mail is only written; a test
  // that wants the opener sets one of them.
  void SetUp() override {
    host::WallClock::SetFixedNow(host::WallClock::TimePoint(std::chrono::seconds(CHRISTMAS_NOON)));
    environment.Set("DISPLAY", std::nullopt);
    environment.Set("WAYLAND_DISPLAY", std::nullopt);
    EngineTest::SetUp();
  }
  // The fixed time is not tied to the fixture's lifetime, so it is released here for the tests
  // that follow.
  void TearDown() override {
    EngineTest::TearDown();
    host::WallClock::SetFixedNow(std::nullopt);
  }

  // A data directory whose name a shell would take apart (spaces, a quote, a substitution).
  host::EngineConfig Config() const override {
    host::EngineConfig config = EngineTest::Config();
    config.dataDir = dataDir.Path() / "it's a $(touch PWNED) dir";
    return config;
  }
  std::filesystem::path MailDirectory() const {
    return engine->Config().dataDir / MailPlugin::MAIL_DIRECTORY;
  }

  testing_support::Environment environment;
};

// Both mails fall in the same fixed second, so the second takes the suffix -2 instead of
// overwriting the first. It is listed first because '-' sorts before '.'.
TEST_F(MailFileTest, WithoutADesktopTheMailIsWrittenToTheDataDirectory) {
  ASSERT_TRUE(MailPlugin::SendMail("help@example.org", "Plumvale Support", "Hello"));
  ASSERT_TRUE(MailPlugin::SendMail("help@example.org", "Plumvale Support", "Again"));
  EXPECT_EQ(host::Files::ListDirectory(MailDirectory()),
            (std::vector<std::string>{"mail-20261225-120000-2.eml", "mail-20261225-120000.eml"}));
  EXPECT_EQ(Read(MailDirectory() / "mail-20261225-120000.eml"),
            MailPlugin::Compose("help@example.org", "Plumvale Support", "Hello", CHRISTMAS_NOON));
  EXPECT_TRUE(Read(MailDirectory() / "mail-20261225-120000-2.eml").ends_with("\r\n\r\nAgain\r\n"));
}

TEST_F(MailFileTest, InADesktopSessionTheOpenerGetsThePathAsOneArgument) {
  const testing_support::TempDir bin;
  const std::filesystem::path record = bin.Path() / "opened";
  const std::filesystem::path opener = bin.Path() / MailPlugin::OPENER;
  // The script notes its argument count and first argument in a .part file and then renames it, so
  // once `record` exists it is complete. The temporary stream closes at the end of this statement,
  // which matters because a file still open for writing cannot be executed.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string()
                        << ".part' && mv '" << record.string() << ".part' '" << record.string()
                        << "'\n";
  chmod(opener.c_str(), 0755);
  environment.Set("PATH", bin.Path().string() + ":/usr/bin:/bin");
  environment.Set("WAYLAND_DISPLAY", "wayland-0");

  ASSERT_TRUE(MailPlugin::SendMail("help@example.org", "Plumvale Support", "Hello"));
  // SendMail does not wait for the opener to finish, so the test polls, for about ten seconds at
  // most.
  for (int i = 0; i < 2000 && !host::Files::Exists(record); ++i)  // a guard, not a measure
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(host::Files::Exists(record));
  // A count of 1 shows that the spaces and the quote in the directory name did not split the path.
  EXPECT_EQ(Read(record), "1\n" + (MailDirectory() / "mail-20261225-120000.eml").string() + "\n");
  // A shell expanding the directory name would have run its touch command and left this file
  // behind.
  EXPECT_FALSE(host::Files::Exists(std::filesystem::current_path() / "PWNED"));
  EXPECT_FALSE(host::Files::Exists(engine->Config().dataDir.parent_path() / "PWNED"));
}

// The directory on PATH is empty, so no opener is found. The file is written before the opener is
// tried, so false here does not mean that the mail was lost.
TEST_F(MailFileTest, AnOpenerThatCannotStartIsAFailureButTheMailIsKept) {
  const testing_support::TempDir empty;
  environment.Set("PATH", empty.Path().string());
  environment.Set("DISPLAY", ":0");
  EXPECT_FALSE(MailPlugin::SendMail("help@example.org", "Plumvale Support", "Hello"));
  EXPECT_TRUE(host::Files::Exists(MailDirectory() / "mail-20261225-120000.eml"));
}

}  // namespace
