/*
 * Ties the current LocationInternal to an event and a completed flag held by the engine. Init has
 * to come first, and listeners must be added before RequestForLocation, because a cached answer
 * raises the event inside that call.
 */
#include "services/location/Location.h"

#include "host/Engine.h"
#include "services/SystemInfoUtility.h"
#include "services/location/LocationInternal.h"
#include "services/location/OnLocationRequestCompleteEvent.h"

namespace Brindle::Location {
namespace {
// The event and the flag sit outside `internal`, so a new Init replaces the look-up but keeps the
// listeners and the flag.
struct LookUp {
  std::unique_ptr<LocationInternal> internal;
  bool isRequestCompleted = false;
  Location::FetchedEvent onLocationFetched;
};
LookUp& Held() {
  return host::Engine::Instance().State<LookUp>();
}
}  // namespace

void Location::Init(std::shared_ptr<Networking::Service> service) {
  LookUp& lookUp = Held();
  lookUp.internal = std::make_unique<LocationInternal>(std::move(service));
  lookUp.internal->Complete.Add(&OnRequestComplete);
  lookUp.internal->Failed.Add(&OnRequestFailed);
}

void Location::RequestForLocation() {
  if (LocationInternal* internal = Held().internal.get()) internal->RequestForLocation();
}

LocationInternal* Location::_Location() {
  return Held().internal.get();
}

bool Location::IsRequestCompleted() {
  return Held().isRequestCompleted;
}

Location::FetchedEvent& Location::OnLocationFetched() {
  return Held().onLocationFetched;
}

void Location::OnRequestComplete(const std::string& location, const std::string& initialLocation) {
  OnLocationFetched()(location, initialLocation);
  OnLocationRequestCompleteEvent::NotifyObservers();
  Held().isRequestCompleted = true;
}

void Location::OnRequestFailed(const std::string& error, const std::string& initialLocation) {
  // The error text is dropped here; listeners get the region in the country's place, and the
  // completed flag stays as it was.
  OnLocationFetched()(SystemInfoUtility::Region(), initialLocation);
}

}  // namespace Brindle::Location
