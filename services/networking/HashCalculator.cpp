/*
 * Signs a parameter list by sorting it, joining the values and appending an MD5 digest as the last
 * item. The order decides the digest, so Hash expects a list that SortByName has already ordered.
 */
#include "services/networking/HashCalculator.h"

#include <algorithm>
#include <cctype>

#include "services/StringExtension.h"

namespace Brindle::Networking {
namespace {

// <0, 0, >0 as `a` sorts before, with or after `b`.
int CompareNames(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int la = std::tolower(static_cast<unsigned char>(a[i]));
    const int lb = std::tolower(static_cast<unsigned char>(b[i]));
    if (la != lb) return la - lb;
  }
  // Length is compared before case, so "ab" comes before "Ab", and both before "abc".
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    // Same letter, different case: the lower-case one first.
    return std::islower(static_cast<unsigned char>(a[i])) ? -1 : 1;
  }
  return 0;
}

}  // namespace

void HashCalculator::SortByName(std::vector<QueryItem>& items) {
  std::stable_sort(items.begin(), items.end(), [](const QueryItem& a, const QueryItem& b) {
    return CompareNames(a.Name, b.Name) < 0;
  });
}

std::string HashCalculator::Hash(const std::string& key,
                                 const std::vector<QueryItem>& sorted) const {
  using BrindleGames::StringExtension;
  std::string concatenation;
  // Names affect the digest only through the order: b=2 and a=1 sort to a, b and give "12".
  for (const QueryItem& item : sorted) concatenation += item.Value.ToString();
  if (HasKeys()) return StringExtension::ToMD5(concatenation + PrivateKey);
  std::string salt;
  for (const QueryItem& item : sorted) {
    // The match is exact in case, unlike the sort, and the first item found supplies the salt.
    if (item.Name == key) {
      salt = StringExtension::ToMD5(item.Value.ToString());
      break;
    }
  }
  return StringExtension::ToMD5(salt + concatenation);
}

std::vector<QueryItem> HashCalculator::GetHashedQueryItems(
    const std::string& key, const std::vector<QueryItem>& items) const {
  std::vector<QueryItem> signedItems = items;
  // Added before sorting so that the public key's value is part of the signed text; "hash" joins
  // afterwards and stays last.
  if (HasKeys()) signedItems.emplace_back("publicKey", PublicKey);
  SortByName(signedItems);
  std::string hash = Hash(key, signedItems);
  signedItems.emplace_back("hash", std::move(hash));
  return signedItems;
}

}  // namespace Brindle::Networking
