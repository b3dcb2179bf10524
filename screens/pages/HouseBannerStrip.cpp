/*
 * Polls the ad source each frame and touches the scene only when the banner appears or goes.
 */
#include "screens/pages/HouseBannerStrip.h"

#include <string>

#include "ads/AdsManager.h"
#include "ads/HouseAdSource.h"
#include "core/MainManager.h"
#include "host/SceneObject.h"
#include "host/UIText.h"

void HouseBannerStrip::Start() {
  if (Banner != nullptr) Banner->SetActive(false);
  shown_ = false;
}

void HouseBannerStrip::Update() {
  const Monetization::Ads::AdsManager* ads = Monetization::Ads::AdsManager::Instance();
  // A missing manager, source or adapter counts as no banner, and the source is not asked then.
  const bool showing = ads != nullptr && ads->Source != nullptr && ads->Adapter() != nullptr &&
                       ads->Source->IsBannerShowing();
  if (showing == shown_) return;
  shown_ = showing;
  // The text names the mode the player is not in, and is chosen anew each time the banner appears.
  if (Text != nullptr && showing) {
    Text->SetText(MainManager::CurrentGameMode() == GameMode::Tripple
                      ? "Pairs mode: match two alike"
                      : "Triples mode: match three");
  }
  if (Banner != nullptr) Banner->SetActive(showing);
}
