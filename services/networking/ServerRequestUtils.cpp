/*
 * Signs parameters held as a map by passing them through HashCalculator as a list and collecting
 * the result in a new map. Both public overloads end in Signed and differ in what they hand it: a
 * calculator made from two keys, or a default one plus the name of the salting entry. A map
 * iterates by name, so the calculator's items and the form's fields are in name order.
 */
#include "services/networking/ServerRequestUtils.h"

#include <vector>

#include "services/networking/HashCalculator.h"

namespace Brindle::Networking {
namespace {

ServerRequestUtils::Parameters Signed(const ServerRequestUtils::Parameters& parameters,
                                      const HashCalculator& calculator, const std::string& key) {
  std::vector<QueryItem> items;
  for (const auto& [name, value] : parameters) items.emplace_back(name, value);
  ServerRequestUtils::Parameters result;
  // Should two returned items share a name, the later one wins.
  for (const QueryItem& item : calculator.GetHashedQueryItems(key, items))
    result[item.Name] = item.Value.ToString();
  return result;
}

}  // namespace

ServerRequestUtils::Parameters ServerRequestUtils::HashedQueryItems(const Parameters& parameters,
                                                                    const std::string& publicKey,
                                                                    const std::string& privateKey) {
  return Signed(parameters, HashCalculator{publicKey, privateKey}, std::string());
}

ServerRequestUtils::Parameters ServerRequestUtils::HashedQueryItems(const Parameters& parameters,
                                                                    const std::string& key) {
  return Signed(parameters, HashCalculator{}, key);
}

HtmlForm ServerRequestUtils::RequestFormFromParameters(const Parameters& parameters) {
  HtmlForm form;
  for (const auto& [name, value] : parameters) form.Fields.emplace_back(name, value);
  return form;
}

}  // namespace Brindle::Networking
