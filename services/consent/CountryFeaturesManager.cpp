/*
 * Builds the country look-up and the consent feature from the content's JSON and starts them in
 * that order. AddTo loads everything before it adds the component, so content that throws leaves
 * the run-wide object without a manager.
 */
#include "services/consent/CountryFeaturesManager.h"

#include "host/DataReader.h"
#include "host/Json.h"
#include "host/SceneObject.h"
#include "services/GlobalContext.h"
#include "services/networking/Service.h"
#include "services/networking/ServiceSettings.h"

namespace Plumvale {

CountryFeaturesManager& CountryFeaturesManager::AddTo(host::SceneObject& runWide,
                                                      const std::filesystem::path& contentDir) {
  const std::filesystem::path configFile = contentDir / "config.json";
  const host::Json config = host::ReadJsonFile(configFile);
  const auto settings = Brindle::Networking::ServiceSettings::FromConfig(config);
  auto location =
      std::make_shared<Brindle::Location::LocationFeature>(Brindle::Networking::Service::Load(
          contentDir / "services" / "LocationService.json", settings));
  auto consent = std::make_shared<Brindle::UserConsent::ConsentFeature>();
  const host::DataReader data(config, configFile.filename().string());
  // Without a "Consent" section the codes stay empty, and ConsentFeature then passes none to the
  // consent manager.
  if (data.Has("Consent"))
    consent->AcceptedCountryCodes = data.Object("Consent").String("AcceptedCountryCodes");
  auto& manager = runWide.AddComponent<CountryFeaturesManager>();
  manager._LocationFeature = std::move(location);
  manager._ConsentFeature = std::move(consent);
  return manager;
}

void CountryFeaturesManager::Start() {
  Brindle::IContext* context = Brindle::GlobalContext::Get();
  // The look-up goes first because its Init sets the country that the consent manager later
  // compares with the codes.
  if (_LocationFeature) _LocationFeature->Init(context);
  if (_ConsentFeature) _ConsentFeature->Init(context);
}

}  // namespace Plumvale
