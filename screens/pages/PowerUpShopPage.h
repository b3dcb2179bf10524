#pragma once

#include <cstdint>
#include <functional>

#include "core/GamePlay.h"
#include "host/Event.h"
#include "screens/pages/Page.h"

namespace host {
class UIImage;
class UIText;
}  // namespace host

// The modal page that sells one pack of a power-up for coins when the player has none left:
// the pack's picture, name, description, size and price come from the economy table. A
// purchase adds the pack to the stock, raises OnBuyDone and closes; the close button closes.
// Either way the opener's close callback runs when the page has gone.
class PowerUpShopPage : public Page {
 public:
  host::UIImage* IconImage = nullptr;
  host::UIText* TitleText = nullptr;
  host::UIText* DescText = nullptr;
  host::UIText* BuyButtonText = nullptr;  // the price
  host::UIText* CountText = nullptr;      // the pack size, "x3"
  PowerUp _type = PowerUp::Lamp;
  host::Event<> OnBuyDone;  // raised after a successful purchase, before the page closes
  std::function<void()> _onClose;

  // Opens the page for `type`. While another page holds the game it does nothing and answers
  // false: `onClose` is dropped and will never run.
  bool Active(PowerUp type, std::function<void()> onClose);
  // Buy.
  void OnButtonClick();
  void OnCloseButtonClick();

  bool OnBackKey() override;

  // The pack of `type` in the economy table: its price and its size (0 for no such power-up).
  static int32_t PackPrice(PowerUp type);
  static int32_t PackCount(PowerUp type);

 private:
  void _close();
};
