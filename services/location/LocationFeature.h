#pragma once

#include <memory>
#include <string>

#include "services/Feature.h"

namespace Brindle::Networking {
class Service;
}

namespace Brindle::Location {

// Starts the country look-up and keeps its answer for the rest of the service layer: the
// current code (the device region at first, "us" when even that is unknown, then what the
// look-up gives) and the first code the data server ever gave this installation (empty until
// then). Both are lower case and belong to the running engine, so every engine starts from
// "us" and empty. Main thread.
class LocationFeature : public Feature {
 public:
  LocationFeature();
  explicit LocationFeature(std::shared_ptr<Networking::Service> service);
  ~LocationFeature() override;

  // Takes the device region, then asks for the country (answered at once from the cache
  // within its month, else when the reply arrives). Runs whether or not the feature is
  // enabled; throws host::InvalidOperationError without a service.
  IFeature& Init(IContext* context) override;

  static const std::string& CurrentLocation();
  static void SetCurrentLocation(const std::string& location);
  static const std::string& InitialLocation();
  static void SetInitialLocation(const std::string& location);

  std::shared_ptr<Networking::Service> locationService;

 private:
  void OnLocationFetched(const std::string& location, const std::string& initialLocation);

  // The look-up's listeners hold it weakly: a feature that is gone hears nothing.
  std::shared_ptr<LocationFeature*> alive_;
};

}  // namespace Brindle::Location
