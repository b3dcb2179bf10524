#pragma once

#include <cstdint>
#include <string>

namespace Brindle {

// The application's identifier, version and the device identifier, captured once at start by
// the game's context (AutoSetup) for the reports and requests of the service layer; they
// belong to the running engine (empty and not set before AutoSetup). Main thread.
class ApplicationInfo {
 public:
  static constexpr const char* APPLICATION_IDENTIFIER = "games.brindle.plumvale";
  static constexpr const char* PRODUCT_NAME = "Plumvale";  // the name players see

  static const std::string& AppName();
  static const std::string& Version();
  static const std::string& Udid();
  static int32_t VersionCode();  // 0: nothing sets it
  static bool IsSet();

  static void AutoSetup();
};

// The device identifier: made once per data directory (a random 128-bit number in hexadecimal,
// never derived from the hardware) and kept in the preference store there, so it stays the
// same from run to run; read once per engine and remembered.
class UserIdentity {
 public:
  static constexpr const char* IDENTIFIER_KEY = "deviceUniqueIdentifier";
  static const std::string& UniqueIdentifier();

 private:
  static std::string NewIdentifier();
};

}  // namespace Brindle
