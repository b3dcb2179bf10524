/*
 * Switches the widget between star progress and the open button, going by the chest's count of
 * completed chests. Start makes the first Refresh and the chest's change event makes the later
 * ones, each reading the chest afresh. A click draws an offer and hands it to the page; the chest
 * itself is not taken here.
 */
#include "menu/StarChestMenu.h"

#include <string>

#include "core/GamePlay.h"
#include "core/StarChest.h"
#include "host/Random.h"
#include "host/SceneObject.h"
#include "host/UIText.h"
#include "menu/StarChestMenuPage.h"

void StarChestMenu::Start() {
  if (StarChest* chest = StarChest::Insance())
    subscription_ = chest->OnChangeCompleteChest.Add([this] { Refresh(); });
  Refresh();
}

void StarChestMenu::OnDestroy() {
  // The chest outlives the menu.
  if (StarChest* chest = StarChest::Insance()) chest->OnChangeCompleteChest.Remove(subscription_);
}

void StarChestMenu::Refresh() {
  const StarChest* chest = StarChest::Insance();
  if (chest == nullptr) return;
  const bool waiting = chest->CompletedChestCount() > 0;
  if (!waiting && _starChestCount != nullptr)
    _starChestCount->SetText(std::to_string(chest->GetStar()) + "/" +
                             std::to_string(chest->GetMaxStar()));
  if (_starBoardObj != nullptr) _starBoardObj->SetActive(!waiting);
  if (_starOpenButtonObj != nullptr) _starOpenButtonObj->SetActive(waiting);
}

void StarChestMenu::OnClickOpenStar() {
  const StarChest* chest = StarChest::Insance();
  // The button is only as fresh as the last Refresh, so the count is checked again before anything
  // is drawn.
  if (chest == nullptr || chest->CompletedChestCount() <= 0) return;
  host::Random& random = _random ? *_random : host::Random::Shared();
  // With the default bounds Range gives 1 to 4, so the gift is 50, 100, 150 or 200 coins.
  const int32_t coin = random.Range(RandomCoinMin, RandomCoinMax) * COIN_STEP;
  const auto type = static_cast<PowerUp>(random.Range(0, 2));
  const int32_t count = random.Range(PowerUpMin, PowerUpMax);
  if (_page != nullptr) _page->Active(coin, type, count);
}
