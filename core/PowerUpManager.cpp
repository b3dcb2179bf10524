/*
 * Decides which power-ups the level offers and turns button presses into spent stock and session
 * actions. Init fixes the offers from the level index and the economy table, and Refresh shows
 * them with the current stock. Both click handlers go through Run, which differs between lamp and
 * tornado only in the Press it is given and the last-use time it updates.
 */
#include "core/PowerUpManager.h"

#include <string>

#include "core/GamePlay.h"
#include "core/Informations.h"
#include "core/MainManager.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/UIImage.h"
#include "host/UIText.h"

void PowerUpManager::Init() {
  const Informations& economy = Informations::Instance();
  if (LampImage != nullptr) LampImage->SetSpriteName(economy.LampIcon);
  if (TornadoImage != nullptr) TornadoImage->SetSpriteName(economy.TornadoIcon);
  const MainManager* manager = MainManager::Instance();
  // Without a manager the level counts as index 0, the first one. With a minimum level of 3, index
  // 2 is the first to offer the power-up and index 1 still shows the plate.
  const int32_t level = manager != nullptr ? manager->CurrentLevelIndex : 0;
  // The minimum levels are 1-based level numbers, the index 0-based.
  lampIsAvailble = level >= economy.LampMinLevel - 1;
  tornadoIsAvailble = level >= economy.TornadoMinLevel - 1;
  if (LampLevelText != nullptr)
    LampLevelText->SetText("LVL " + std::to_string(economy.LampMinLevel));
  if (TornadoLevelText != nullptr)
    TornadoLevelText->SetText("LVL " + std::to_string(economy.TornadoMinLevel));
  Refresh();
}

void PowerUpManager::RefreshOne(bool offered, int32_t stock, host::SceneObject* button,
                                host::SceneObject* locked, host::UIText* count) {
  if (button != nullptr) button->SetActive(offered);
  if (locked != nullptr) locked->SetActive(!offered);
  // The label sits out while the power-up is locked; a stock of zero or less shows the empty mark
  // instead of a number.
  if (offered && count != nullptr) count->SetText(stock > 0 ? std::to_string(stock) : EMPTY_STOCK);
}

void PowerUpManager::Refresh() {
  const Informations& economy = Informations::Instance();
  RefreshOne(lampIsAvailble, economy.LampCount(), LampButtonObj, LampLockedObj, LampCountText);
  RefreshOne(tornadoIsAvailble, economy.TornadoCount(), TornadoButtonObj, TornadoLockedObj,
             TornadoCountText);
}

namespace {

// One power-up's press: what the session checks and runs, and its stock in the economy table.
struct Press {
  PowerUp type;
  float coolDown;  // game seconds
  bool (GamePlay::*canUse)() const;
  void (GamePlay::*action)();
  int32_t (Informations::*stock)() const;
  void (Informations::*use)(int32_t) const;
};

// True when the press spent one and ran the action.
bool Run(const Press& press, float& lastTimeUsed) {
  GamePlay* session = GamePlay::Instance();
  if (session == nullptr || !(session->*press.canUse)()) return false;
  const Informations& economy = Informations::Instance();
  // Checked before the cool-down, so a press with no stock opens the shop even right after a use,
  // and leaves the last-use time unchanged.
  if ((economy.*press.stock)() <= 0) {
    session->OpenPowerUpShop(press.type);
    return false;
  }
  const float now = host::Time::GameTime();
  // The comparison is strict: a tornado used at 10 s is refused at exactly 15 s and runs just
  // after. The initial minus infinity stays minus infinity with the cool-down added, so the first
  // press passes.
  if (!(now > lastTimeUsed + press.coolDown)) return false;
  lastTimeUsed = now;
  (economy.*press.use)(1);  // spent before the action, even one that finds nothing to do
  (session->*press.action)();
  return true;
}

}  // namespace

void PowerUpManager::OnLampClick() {
  if (Run({PowerUp::Lamp, LAMP_COOL_DOWN, &GamePlay::CanUseLamp, &GamePlay::PowerUp_MakeRandomMatch,
           &Informations::LampCount, &Informations::UseLamp},
          lastTimeUsedLamp)) {
    // Only a spent press changes the stock here; a purchase in the shop needs its own Refresh call
    // to update the label.
    Refresh();
  }
}

void PowerUpManager::OnTornadoClick() {
  if (Run({PowerUp::Tornado, TORNADO_COOL_DOWN, &GamePlay::CanUseTornado,
           &GamePlay::PowerUp_Tornado, &Informations::TornadoCount, &Informations::UseTornado},
          lastTimeUsedTornado)) {
    Refresh();
  }
}
