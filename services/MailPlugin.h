#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Brindle::Mail {

// Hands a mail to the desktop's mail program: the message is written as an RFC 5322 file
// (DATA/mail/mail-YYYYMMDD-HHMMSS.eml, UTC, marked as an unsent draft) and, in a desktop
// session (DISPLAY or WAYLAND_DISPLAY set), opened with xdg-open, started without a shell so
// no text of the mail is ever parsed as a command. Without a desktop the file is the mail: its
// path goes to the platform log. Main thread.
class MailPlugin {
 public:
  static constexpr const char* LOG_TAG = "MailPlugin";
  static constexpr const char* MAIL_DIRECTORY = "mail";  // in the data directory
  static constexpr const char* OPENER = "xdg-open";      // looked up on PATH

  // True when the file was written and, in a desktop session, the opener started.
  static bool SendMail(const std::string& recipient, const std::string& subject,
                       const std::string& message);

  // The mail's text: headers (a line break in a value becomes a space, so no header can be
  // added through one; a subject with non-ASCII text is encoded), a blank line and the
  // message, every line ended by CR LF and none longer than 998 bytes. `unixSeconds` dates it.
  static std::string Compose(const std::string& recipient, const std::string& subject,
                             const std::string& message, int64_t unixSeconds);

  // Whether a desktop session exists to open the mail in.
  static bool HasDesktopSession();
};

}  // namespace Brindle::Mail
