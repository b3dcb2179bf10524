/*
 * Fills the settings in two layers: for each member the config's value, then the environment
 * variable's. Read writes to its target only when a layer supplies a value, so the struct's
 * defaults survive where both are silent.
 */
#include "services/networking/ServiceSettings.h"

#include <cstdlib>

#include "host/Errors.h"

namespace Brindle::Networking {
namespace {

// The type check comes first, so an ill-typed config member throws even when its variable is set.
// A variable set to an empty text still replaces the value; only an unset one is skipped.
void Read(const host::Json& services, const char* member, const char* variable, std::string& into) {
  if (const auto found = services.find(member); found != services.end()) {
    if (!found->is_string())
      throw host::DataError(std::string("config.json: Services.") + member + ": not a text");
    into = found->get<std::string>();
  }
  if (const char* value = std::getenv(variable); value != nullptr) into = value;
}

}  // namespace

ServiceSettings ServiceSettings::FromConfig(const host::Json& config) {
  ServiceSettings settings;
  static const host::Json NONE = host::Json::object();
  const auto found = config.find("Services");
  const host::Json& services = found != config.end() && found->is_object() ? *found : NONE;
  Read(services, "Scheme", "PLUMVALE_SERVICE_SCHEME", settings.Scheme);
  Read(services, "RootUrl", "PLUMVALE_SERVICE_ROOT", settings.RootUrl);
  Read(services, "PublicKey", "PLUMVALE_SERVICE_PUBLIC_KEY", settings.PublicKey);
  Read(services, "PrivateKey", "PLUMVALE_SERVICE_PRIVATE_KEY", settings.PrivateKey);
  return settings;
}

}  // namespace Brindle::Networking
