#include "screens/pages/PowerUpShopPage.h"

#include <string>
#include <utility>

#include "core/Informations.h"
#include "host/UIImage.h"
#include "host/UIText.h"

bool PowerUpShopPage::Active(PowerUp type, std::function<void()> onClose) {
  GamePlay* session = GamePlay::Instance();
  if (session != nullptr && session->IsPuase) return false;
  if (session != nullptr) session->IsPuase = true;
  _onClose = std::move(onClose);
  _type = type;
  Show();
  const Informations& economy = Informations::Instance();
  const auto fill = [this](const std::string& icon, const std::string& name,
                           const std::string& desc, int32_t count, int32_t price) {
    if (IconImage != nullptr) IconImage->SetSpriteName(icon);
    if (TitleText != nullptr) TitleText->SetText(name);
    if (DescText != nullptr) DescText->SetText(desc);
    if (BuyButtonText != nullptr) BuyButtonText->SetText(std::to_string(price));
    if (CountText != nullptr) CountText->SetText("x" + std::to_string(count));
  };
  switch (type) {
    case PowerUp::Lamp:
      fill(economy.LampShopIcon, economy.LampName, economy.LampDesc, economy.LampShopPackCount,
           economy.LampShopPackPrice);
      break;
    case PowerUp::Tornado:
      fill(economy.TornadoShopIcon, economy.TornadoName, economy.TornadoDesc,
           economy.TornadoShopPackCount, economy.TornadoShopPackPrice);
      break;
  }
  return true;
}

int32_t PowerUpShopPage::PackPrice(PowerUp type) {
  switch (type) {
    case PowerUp::Lamp:
      return Informations::Instance().LampShopPackPrice;
    case PowerUp::Tornado:
      return Informations::Instance().TornadoShopPackPrice;
  }
  return 0;
}

int32_t PowerUpShopPage::PackCount(PowerUp type) {
  switch (type) {
    case PowerUp::Lamp:
      return Informations::Instance().LampShopPackCount;
    case PowerUp::Tornado:
      return Informations::Instance().TornadoShopPackCount;
  }
  return 0;
}

void PowerUpShopPage::OnButtonClick() {
  if (cantClick) return;
  Buy(PackPrice(_type), [this] {
    const Informations& economy = Informations::Instance();
    switch (_type) {
      case PowerUp::Lamp:
        economy.AddLamp(PackCount(_type));
        break;
      case PowerUp::Tornado:
        economy.AddTornado(PackCount(_type));
        break;
    }
    OnBuyDone.Invoke();
    Close(PURCHASE_CLOSE_SECONDS, [this] { _close(); });
  });
}

void PowerUpShopPage::OnCloseButtonClick() {
  if (cantClick) return;
  PlayClick();
  cantClick = true;
  Close(CLOSE_SECONDS, [this] { _close(); });
}

bool PowerUpShopPage::OnBackKey() {
  if (!IsShown()) return false;
  OnCloseButtonClick();
  return true;
}

void PowerUpShopPage::_close() {
  // Taken first: the callback may open the page again.
  std::function<void()> onClose = std::exchange(_onClose, nullptr);
  Hide();
  if (GamePlay* session = GamePlay::Instance()) session->IsPuase = false;
  if (onClose) onClose();
}
