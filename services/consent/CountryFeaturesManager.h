#pragma once

#include <filesystem>
#include <memory>

#include "host/Behaviour.h"
#include "services/consent/ConsentFeature.h"
#include "services/location/LocationFeature.h"

namespace host {
class SceneObject;
}

namespace Plumvale {

// A run-wide object beside the diagnostics manager, added after it, so at the start the
// features go diagnostics, then the country look-up, then the consent rules (which read the
// country the look-up holds), all with the global context. A feature left out (null) is
// skipped.
class CountryFeaturesManager : public host::Behaviour {
 public:
  // Adds the manager to `runWide` with the features the content authors: the look-up's
  // service (services/LocationService.json, addressed and keyed by config.json's "Services")
  // and the consent codes ("Consent"."AcceptedCountryCodes" of config.json). Content that does
  // not load throws host::DataError naming the file.
  static CountryFeaturesManager& AddTo(host::SceneObject& runWide,
                                       const std::filesystem::path& contentDir);

  void Start() override;

  std::shared_ptr<Brindle::Location::LocationFeature> _LocationFeature;
  std::shared_ptr<Brindle::UserConsent::ConsentFeature> _ConsentFeature;
};

}  // namespace Plumvale
