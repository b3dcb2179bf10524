#pragma once

#include <string>

#include "host/Json.h"

namespace Brindle::Networking {

// Where the service calls go and the keys they are signed with: the "Services" object of the
// content's config.json, each member replaceable by an environment variable (a key can so be
// given to a build without being written into its files):
//   Scheme      PLUMVALE_SERVICE_SCHEME
//   RootUrl     PLUMVALE_SERVICE_ROOT         host[:port], optionally with a leading path
//   PublicKey   PLUMVALE_SERVICE_PUBLIC_KEY
//   PrivateKey  PLUMVALE_SERVICE_PRIVATE_KEY  shared with the data server; never logged
struct ServiceSettings {
  std::string Scheme = "https";
  std::string RootUrl;
  std::string PublicKey;
  std::string PrivateKey;

  // Reads `config` (the whole config.json; a missing "Services" object leaves the defaults),
  // then the environment. A member of the wrong type throws host::DataError naming it.
  static ServiceSettings FromConfig(const host::Json& config);
};

}  // namespace Brindle::Networking
