#pragma once

#include <string>

#include "services/Feature.h"

namespace Brindle::UserConsent {

// Gives the consent manager the countries where the consent rules apply (lower-case codes,
// comma-separated, "all" for every country) and, when the player opted out for good in an
// earlier run, marks the player opted out; when enabled. The providers register themselves
// and the player's answers go through the manager.
class ConsentFeature : public Feature {
 public:
  IFeature& Init(IContext* context) override;

  std::string AcceptedCountryCodes;  // authored; empty: the manager stays without codes
};

}  // namespace Brindle::UserConsent
