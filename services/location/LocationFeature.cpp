/*
 * Keeps the current and the first country for the engine and refreshes them from the look-up. Init
 * stores the device region, prepares Location, subscribes and then requests; the answer comes back
 * through OnLocationFetched, which lower-cases both codes and stores them.
 */
#include "services/location/LocationFeature.h"

#include "host/Engine.h"
#include "host/Errors.h"
#include "services/StringExtension.h"
#include "services/SystemInfoUtility.h"
#include "services/location/Location.h"
#include "services/networking/Service.h"

namespace Brindle::Location {
namespace {
struct Countries {
  std::string current = "us";
  std::string initial;
};
Countries& Held() {
  return host::Engine::Instance().State<Countries>();
}
std::string Lower(const std::string& text) {
  return BrindleGames::StringExtension::ToLowerInvariant(text);
}
}  // namespace

LocationFeature::LocationFeature() : LocationFeature(nullptr) {}

// alive_ is the one lasting strong reference, so destroying the feature expires the weak copies
// held by listeners.
LocationFeature::LocationFeature(std::shared_ptr<Networking::Service> service)
    : locationService(std::move(service)), alive_(std::make_shared<LocationFeature*>(this)) {}

LocationFeature::~LocationFeature() = default;

IFeature& LocationFeature::Init(IContext* context) {
  if (!locationService)
    throw host::InvalidOperationError("LocationFeature has no location service.");
  const std::string& region = SystemInfoUtility::Region();
  // An empty region keeps the value already held, "us" in a fresh engine.
  if (!region.empty()) SetCurrentLocation(Lower(region));
  Location::Init(locationService);
  // The event can outlive this feature; a listener that captured `this` would then call through a
  // dangling pointer.
  std::weak_ptr<LocationFeature*> alive = alive_;
  Location::OnLocationFetched().Add(
      [alive](const std::string& location, const std::string& initialLocation) {
        if (const std::shared_ptr<LocationFeature*> self = alive.lock())
          (*self)->OnLocationFetched(location, initialLocation);
      });
  // Last, because a cached answer is delivered during this call and would otherwise find no
  // listener.
  Location::RequestForLocation();
  return *this;
}

void LocationFeature::OnLocationFetched(const std::string& location,
                                        const std::string& initialLocation) {
  SetCurrentLocation(Lower(location));
  SetInitialLocation(Lower(initialLocation));
}

const std::string& LocationFeature::CurrentLocation() {
  return Held().current;
}
void LocationFeature::SetCurrentLocation(const std::string& location) {
  Held().current = location;
}
const std::string& LocationFeature::InitialLocation() {
  return Held().initial;
}
void LocationFeature::SetInitialLocation(const std::string& location) {
  Held().initial = location;
}

}  // namespace Brindle::Location
