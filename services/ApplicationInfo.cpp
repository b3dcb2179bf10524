/*
 * Keeps the captured application facts and the device identifier in two records of the running
 * engine's state. AutoSetup fills the first and, by asking for the identifier, the second as well.
 * The identifier is looked for in memory, then in the preference store, and is made from random
 * words when both are empty.
 */
#include "services/ApplicationInfo.h"

#include <fmt/format.h>

#include <random>

#include "host/Engine.h"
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
Captured& Info() {
  return host::Engine::Instance().State<Captured>();
}
struct Identity {
  std::string _UniqueIdentifier;
};
}  // namespace

const std::string& ApplicationInfo::AppName() {
  return Info().appName;
}
const std::string& ApplicationInfo::Version() {
  return Info().version;
}
const std::string& ApplicationInfo::Udid() {
  return Info().udid;
}
int32_t ApplicationInfo::VersionCode() {
  return 0;
}
bool ApplicationInfo::IsSet() {
  return Info().isSet;
}

void ApplicationInfo::AutoSetup() {
  Captured& info = Info();
  info.appName = APPLICATION_IDENTIFIER;
  info.version = PLUMVALE_VERSION;
  info.udid = UserIdentity::UniqueIdentifier();
  // Set last, so the flag turns true only once the three strings are filled.
  info.isSet = true;
}

const std::string& UserIdentity::UniqueIdentifier() {
  std::string& remembered = host::Engine::Instance().State<Identity>()._UniqueIdentifier;
  if (!remembered.empty()) return remembered;
  try {
    remembered = host::Prefs::GetString(IDENTIFIER_KEY);
    // An empty string counts as no identifier, so a first run makes one and stores it for the
    // next.
    if (remembered.empty()) {
      remembered = NewIdentifier();
      host::Prefs::SetString(IDENTIFIER_KEY, remembered);
    }
  } catch (const host::Error&) {
    // A store that cannot be opened is the program's to report (it stops on it); the run
    // meanwhile keeps an identifier of its own.
    remembered = NewIdentifier();
  }
  return remembered;
}

std::string UserIdentity::NewIdentifier() {
  std::random_device entropy;
  std::uniform_int_distribution<uint32_t> word;
  // Zero padding keeps the length at 32 digits: a word of 42 gives 0000002a.
  return fmt::format("{:08x}{:08x}{:08x}{:08x}", word(entropy), word(entropy), word(entropy),
                     word(entropy));
}

}  // namespace Brindle
