#pragma once

#include <string>
#include <string_view>

namespace Brindle {

// What the service layer tells of the device: the system version (the kernel release), a
// description of the operating system for support mails, and the region the player's locale
// names. Read on first use and kept for the engine's run. Main thread.
class SystemInfoUtility {
 public:
  // The kernel release ("6.1.0-13-amd64"); empty when uname cannot tell.
  static const std::string& SystemVersion();
  // "<distribution> (kernel <release>) / <machine>": the distribution's PRETTY_NAME from
  // /etc/os-release (its NAME, else "Linux", when there is none), so a reader that keeps the
  // text before " /" keeps the distribution and the kernel.
  static const std::string& OperatingSystem();
  // The upper-case region of the locale in LC_ALL, else LANG ("de_DE.UTF-8" → "DE"); "US" when
  // neither names one ("C", "POSIX", "en", unset).
  static const std::string& Region();

  // The region a locale name gives: its two letters after '_', up to '.' or '@', upper-cased;
  // empty when it has none.
  static std::string RegionOfLocale(std::string_view locale);
  // PRETTY_NAME, else NAME, of an os-release text (quotes and escapes removed); empty when
  // neither is there.
  static std::string DistributionOf(std::string_view osRelease);

  static constexpr const char* DEFAULT_REGION = "US";
};

}  // namespace Brindle
