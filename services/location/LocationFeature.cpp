#include "services/location/LocationFeature.h"

#include "host/Engine.h"

namespace Brindle::Location {
namespace {
struct Countries {
  std::string current = "us";
  std::string initial;
};
Countries& Held() {
  return host::Engine::Instance().State<Countries>();
}
}  // namespace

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
