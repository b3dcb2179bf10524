#pragma once

#include <map>
#include <string>

#include "services/networking/HttpRequest.h"

namespace Brindle::Networking {

// The signing of HashCalculator over text maps (for callers that hold their parameters as a
// map): the result is the parameters plus "publicKey" (with keys) and "hash".
class ServerRequestUtils {
 public:
  using Parameters = std::map<std::string, std::string>;

  static Parameters HashedQueryItems(const Parameters& parameters, const std::string& publicKey,
                                     const std::string& privateKey);
  // Without keys: the value of the entry named `key` salts the hash.
  static Parameters HashedQueryItems(const Parameters& parameters, const std::string& key);
  static HtmlForm RequestFormFromParameters(const Parameters& parameters);
};

}  // namespace Brindle::Networking
