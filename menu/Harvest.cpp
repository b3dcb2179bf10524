/*
 * Keeps the harvest button in step with the coins the plant chunks hold. Every path goes through
 * refresh2, which recounts, sets the lock and picks the button's face; Init must come first, as
 * without a chunk list the count is zero and the button locked. A click recounts and opens the
 * page, and the page calls back OnClaimClick to store the claim and start the menu's sweep.
 */
#include "menu/Harvest.h"

#include <string>

#include "host/Button.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/UIText.h"
#include "menu/HarvestPage.h"
#include "menu/HarvestTime.h"
#include "menu/MainMenu.h"
#include "menu/MenuCurvePlants.h"

void Harvest::Init(std::vector<PlantChunk>& chunks) {
  _plants = &chunks;
  refresh2();
}

// The comparison is strict: a claim at second 36000 with 3600 s to wait makes this true from 39601
// on. Past midnight it is true at once, however recent the claim.
bool Harvest::IsAvailble() const {
  const HarvestMoment now = HarvestMoment::Now();
  const HarvestClaim claim = HarvestClaim::Load("");
  return !claim.SameDayAs(now) ||
         static_cast<double>(claim.time) + _harvestTimeSecond < now.secondOfDay;
}

bool Harvest::IsPageActive() const {
  return _harvestPage != nullptr && _harvestPage->IsShown();
}

void Harvest::refresh2() {
  _refreshTimer = 0.0f;
  const HarvestMoment now = HarvestMoment::Now();
  int32_t sum = 0;
  int32_t grown = 0;
  if (_plants != nullptr) {
    for (const PlantChunk& chunk : *_plants) {
      sum += chunk.GetCoin(now, MaxTimeForHarvest);
      if (chunk.IsGrowed()) ++grown;
    }
  }
  isLock = grown == 0;
  _currentCoin = isLock ? 0 : sum;

  if (IsPageActive()) _harvestPage->RefreshTotalCoinText(_currentCoin);
  // All faces go off first, so exactly one state is left showing whichever was on before.
  for (host::SceneObject* face : {_lockObj, _readyObj, _timerObj}) {
    if (face != nullptr) face->SetActive(false);
  }
  if (_harvestButton != nullptr) _harvestButton->SetInteractable(false);
  if (isLock) {
    if (_lockObj != nullptr) _lockObj->SetActive(true);
    return;
  }
  if (_readyObj != nullptr) _readyObj->SetActive(true);
  if (_harvestButton != nullptr) _harvestButton->SetInteractable(true);
  if (_coinText != nullptr) _coinText->SetText(std::to_string(_currentCoin));
}

void Harvest::Update() {
  // No recount happens while locked, so a newly grown chunk needs a call to Init or refresh2 to
  // unlock the button.
  if (isLock) return;
  _refreshTimer += host::Time::DeltaTime();
  if (_refreshTimer > REFRESH_SECONDS) refresh2();
}

void Harvest::OnHarvestButtonClick() {
  refresh2();
  const MainMenu* menu = MainMenu::Instance();
  if (_currentCoin < MIN_COIN || menu == nullptr || !menu->CanPlay) return;
  if (_harvestPage != nullptr) _harvestPage->Active(_currentCoin);
}

void Harvest::OnCloseClick() {
  if (_harvestPage != nullptr) _harvestPage->Hide();
}

void Harvest::OnClaimClick() {
  const HarvestMoment now = HarvestMoment::Now();
  HarvestClaim::Store("", now);
  if (_plants != nullptr) {
    for (const PlantChunk& chunk : *_plants) chunk.SetHarvestTime(now);
  }
  // The counted sum is handed over before refresh2, which overwrites _currentCoin with a new
  // count.
  if (MainMenu* menu = MainMenu::Instance()) menu->Harvest(_currentCoin);
  refresh2();
}
