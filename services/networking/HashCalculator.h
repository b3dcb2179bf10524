#pragma once

#include <string>
#include <vector>

#include "services/networking/HttpRequest.h"

namespace Brindle::Networking {

// Signs a service call's parameters with an MD5 hash the data server checks. With both keys
// the public key travels as the item "publicKey" and the private key, a secret shared with the
// server, salts the digest; without keys the value of a named item is the salt.
struct HashCalculator {
  std::string PublicKey;
  std::string PrivateKey;

  bool HasKeys() const { return !PublicKey.empty() && !PrivateKey.empty(); }

  // `items`, plus "publicKey" when the calculator has keys, sorted by name, then "hash". `key`
  // names the salt item when there are no keys; with no such item the salt is empty.
  std::vector<QueryItem> GetHashedQueryItems(const std::string& key,
                                             const std::vector<QueryItem>& items) const;
  // The hash the sorted `items` (publicKey included when there are keys) carry.
  std::string Hash(const std::string& key, const std::vector<QueryItem>& sorted) const;

  // The order of the signed text: names compared without regard to case first, lower case
  // before upper case on a tie, as a culture-aware comparison orders plain ASCII names. Stable.
  static void SortByName(std::vector<QueryItem>& items);
};

}  // namespace Brindle::Networking
