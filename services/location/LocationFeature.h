#pragma once

#include <string>

#include "services/Feature.h"

namespace Brindle::Location {

// The player's country for the rest of the service layer: the current code ("us" until the
// look-up or the device region says otherwise) and the first code the data server ever gave
// this installation (empty until then). Both are lower case and belong to the running engine,
// so every engine starts from "us" and empty. Main thread.
class LocationFeature : public Feature {
 public:
  static const std::string& CurrentLocation();
  static void SetCurrentLocation(const std::string& location);
  static const std::string& InitialLocation();
  static void SetInitialLocation(const std::string& location);
};

}  // namespace Brindle::Location
