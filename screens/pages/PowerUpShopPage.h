#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/GamePlay.h"
#include "host/Event.h"
#include "screens/pages/HoldingPage.h"

namespace host {
class UIImage;
class UIText;
}  // namespace host

// The modal page that sells one pack of a power-up for coins when the player has none left:
// the pack's picture, name, description, size and price come from the economy table. A
// purchase adds the pack to the stock, raises OnBuyDone and closes; the close button closes.
// Either way the opener's close callback runs when the page has gone.
class PowerUpShopPage : public HoldingPage {
 public:
  // One power-up's pack, as the economy table has it.
  struct Pack {
    std::string icon, name, desc;
    int32_t count = 0;
    int32_t price = 0;
  };

  host::UIImage* IconImage = nullptr;
  host::UIText* TitleText = nullptr;
  host::UIText* DescText = nullptr;
  host::UIText* BuyButtonText = nullptr;  // the price
  host::UIText* CountText = nullptr;      // the pack size, "x3"
  PowerUp _type = PowerUp::Lamp;
  host::Event<> OnBuyDone;  // raised after a successful purchase, before the page closes

  // Opens the page for `type`. While another page holds the game it does nothing and answers
  // false: `onClose` is dropped and will never run.
  bool Active(PowerUp type, std::function<void()> onClose);
  // Buy.
  void OnButtonClick();

  // The pack of `type`; an empty one (nothing, for nothing) for no such power-up.
  static Pack PackOf(PowerUp type);
};
