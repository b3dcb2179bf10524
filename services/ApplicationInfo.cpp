#include "services/ApplicationInfo.h"

#include <fmt/format.h>

#include <random>

#include "host/Errors.h"
#include "host/PrefStore.h"

namespace Brindle {
namespace {
struct Captured {
  std::string appName;
  std::string version;
  std::string udid;
  bool isSet = false;
};
Captured g_info;
}  // namespace

const std::string& ApplicationInfo::AppName() {
  return g_info.appName;
}
const std::string& ApplicationInfo::Version() {
  return g_info.version;
}
const std::string& ApplicationInfo::Udid() {
  return g_info.udid;
}
int32_t ApplicationInfo::VersionCode() {
  return 0;
}
bool ApplicationInfo::IsSet() {
  return g_info.isSet;
}

void ApplicationInfo::AutoSetup() {
  g_info.appName = APPLICATION_IDENTIFIER;
  g_info.version = PLUMVALE_VERSION;
  g_info.udid = UserIdentity::UniqueIdentifier();
  g_info.isSet = true;
}

std::string UserIdentity::UniqueIdentifier() {
  try {
    std::string stored = host::Prefs::GetString(IDENTIFIER_KEY);
    if (!stored.empty()) return stored;
    stored = NewIdentifier();
    host::Prefs::SetString(IDENTIFIER_KEY, stored);
    return stored;
  } catch (const host::Error&) {
    // A store that cannot be opened is the program's to report (it stops on it); the run
    // meanwhile has an identifier of its own.
    return NewIdentifier();
  }
}

std::string UserIdentity::NewIdentifier() {
  std::random_device entropy;
  std::uniform_int_distribution<uint32_t> word;
  return fmt::format("{:08x}{:08x}{:08x}{:08x}", word(entropy), word(entropy), word(entropy),
                     word(entropy));
}

}  // namespace Brindle
