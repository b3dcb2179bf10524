/*
 * Sells one pack of the power-up held in _type. Active stores the type and fills the labels, a
 * press asks the wallet for the price through Buy, and the paid step adds the stock, tells the
 * listeners and starts the close. PackOf supplies both the labels and the purchase, so the price
 * shown and the price charged come from the same fields.
 */
#include "screens/pages/PowerUpShopPage.h"

#include <fmt/format.h>
#include <utility>

#include "core/Informations.h"
#include "host/UIImage.h"
#include "host/UIText.h"

PowerUpShopPage::Pack PowerUpShopPage::PackOf(PowerUp type) {
  const Informations& e = Informations::Instance();
  switch (type) {
    case PowerUp::Lamp:
      return {e.LampShopIcon, e.LampName, e.LampDesc, e.LampShopPackCount, e.LampShopPackPrice};
    case PowerUp::Tornado:
      return {e.TornadoShopIcon, e.TornadoName, e.TornadoDesc, e.TornadoShopPackCount,
              e.TornadoShopPackPrice};
  }
  // Reached for a value outside the two cases; its count and price are 0.
  return {};
}

bool PowerUpShopPage::Active(PowerUp type, std::function<void()> onClose) {
  const GamePlay* session = GamePlay::Instance();
  // Tested before Hold, so a refused call leaves the page, its type and its labels as they were.
  if (session != nullptr && session->IsPuase) return false;
  Hold(std::move(onClose));
  _type = type;
  if (type != PowerUp::Lamp && type != PowerUp::Tornado) return true;  // the labels stay
  const Pack pack = PackOf(type);
  if (IconImage != nullptr) IconImage->SetSpriteName(pack.icon);
  if (TitleText != nullptr) TitleText->SetText(pack.name);
  if (DescText != nullptr) DescText->SetText(pack.desc);
  if (BuyButtonText != nullptr) BuyButtonText->SetText(std::to_string(pack.price));
  // Formatted, not "x" + to_string: the concatenation trips a false -Wrestrict in GCC 12.
  if (CountText != nullptr) CountText->SetText(fmt::format("x{}", pack.count));
  return true;
}

void PowerUpShopPage::OnButtonClick() {
  if (cantClick) return;
  const Pack pack = PackOf(_type);
  // The count is captured by value because pack is a local and the wallet's answer may come after
  // this method has returned.
  Buy(pack.price, [this, count = pack.count] {
    const Informations& economy = Informations::Instance();
    switch (_type) {
      case PowerUp::Lamp:
        economy.AddLamp(count);
        break;
      case PowerUp::Tornado:
        economy.AddTornado(count);
        break;
    }
    // Raised after the stock has been added, so a listener that reads it finds the new pack
    // included.
    OnBuyDone.Invoke();
    CloseAfter(PURCHASE_CLOSE_SECONDS);
  });
}
