#include "services/MailPlugin.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "host/Files.h"
#include "host/Log.h"
#include "host/WallClock.h"
#include "services/Log.h"
#include "services/Paths.h"

extern char** environ;

namespace Brindle::Mail {
namespace {

constexpr size_t MAX_LINE = 998;  // bytes before the CR LF, the format's hard limit

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// A header value on one line: CR and LF become spaces.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

bool IsAscii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string Base64(std::string_view bytes) {
  static constexpr char DIGITS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    text += DIGITS[(group >> 18) & 63];
    text += DIGITS[(group >> 12) & 63];
    text += i + 1 < bytes.size() ? DIGITS[(group >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? DIGITS[group & 63] : '=';
  }
  return text;
}

// The longest prefix of `text` of at most `limit` bytes that ends on a character boundary
// (never zero bytes while text remains).
size_t CharacterCut(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut == 0 ? limit : cut;
}

// Non-ASCII text as encoded words of UTF-8 in base 64, each of whole characters, folded onto
// continuation lines so that no header line passes 78 characters.
std::string EncodedWords(const std::string& text) {
  std::string out;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t cut = CharacterCut(rest, 42);  // 56 digits: 77 characters after "Subject: "
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + Base64(rest.substr(0, cut)) + "?=";
    rest.remove_prefix(cut);
  }
  return out;
}

// The message with every line ended by CR LF, overlong lines broken on character boundaries.
std::string Body(const std::string& message) {
  std::string out;
  std::string line;
  const auto endLine = [&] {
    std::string_view rest = line;
    do {
      const size_t cut = CharacterCut(rest, MAX_LINE);
      out.append(rest.substr(0, cut));
      out += "\r\n";
      rest.remove_prefix(cut);
    } while (!rest.empty());
    line.clear();
  };
  for (size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '\r') {
      if (i + 1 < message.size() && message[i + 1] == '\n') ++i;
      endLine();
    } else if (message[i] == '\n') {
      endLine();
    } else {
      line += message[i];
    }
  }
  if (!line.empty() || out.empty()) endLine();
  return out;
}

std::string MailDate(int64_t unixSeconds) {
  static constexpr const char* DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const host::DateTime t = host::WallClock::ToUtc(unixSeconds);
  return fmt::format("{}, {:02} {} {} {:02}:{:02}:{:02} +0000", DAYS[t.dayOfWeek], t.day,
                     MONTHS[t.month - 1], t.year, t.hour, t.minute, t.second);
}

// A file name of its own in `directory`: the time, then "-2", "-3"... when taken.
std::filesystem::path FreeName(const std::filesystem::path& directory, int64_t unixSeconds) {
  const host::DateTime t = host::WallClock::ToUtc(unixSeconds);
  const std::string stem = fmt::format("mail-{:04}{:02}{:02}-{:02}{:02}{:02}", t.year, t.month,
                                       t.day, t.hour, t.minute, t.second);
  std::filesystem::path file = directory / (stem + ".eml");
  for (int n = 2; host::Files::Exists(file); ++n)
    file = directory / fmt::format("{}-{}.eml", stem, n);
  return file;
}

// Starts the opener on `file`; its exit is collected by a thread of its own, so no finished
// child lingers and the frame never waits for the mail program.
bool Open(const std::filesystem::path& file) {
  const std::string path = file.string();
  std::vector<char*> arguments = {const_cast<char*>(MailPlugin::OPENER),
                                  const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  const int failure =
      posix_spawnp(&child, MailPlugin::OPENER, nullptr, nullptr, arguments.data(), environ);
  if (failure != 0) {
    host::Log::Warning(fmt::format("{}: cannot start {} ({}); the mail is in {}",
                                   MailPlugin::LOG_TAG, MailPlugin::OPENER, std::strerror(failure),
                                   path));
    return false;
  }
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return true;
}

}  // namespace

bool MailPlugin::HasDesktopSession() {
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

std::string MailPlugin::Compose(const std::string& recipient, const std::string& subject,
                                const std::string& message, int64_t unixSeconds) {
  const std::string title = OneLine(subject);
  std::string text;
  text += "Date: " + MailDate(unixSeconds) + "\r\n";
  text += "To: " + OneLine(recipient) + "\r\n";
  text += "Subject: " + (IsAscii(title) ? title : EncodedWords(title)) + "\r\n";
  text += "MIME-Version: 1.0\r\n";
  text += "Content-Type: text/plain; charset=UTF-8\r\n";
  text += "Content-Transfer-Encoding: 8bit\r\n";
  // Mail programs open a file so marked as a draft to complete and send.
  text += "X-Unsent: 1\r\n";
  text += "\r\n";
  text += Body(message);
  return text;
}

bool MailPlugin::SendMail(const std::string& recipient, const std::string& subject,
                          const std::string& message) {
  Log::Verbose(LOG_TAG, "Sending mail on the desktop.");
  const int64_t now = host::WallClock::UnixSeconds();
  const std::filesystem::path directory = Paths::CombineToRoot(MAIL_DIRECTORY);
  if (!host::Files::CreateDirectories(directory)) return false;
  const std::filesystem::path file = FreeName(directory, now);
  if (!host::Files::WriteAtomic(file, Compose(recipient, subject, message, now))) return false;
  host::Log::Info(fmt::format("{}: mail written to {}", LOG_TAG, file.string()));
  return !HasDesktopSession() || Open(file);
}

}  // namespace Brindle::Mail
