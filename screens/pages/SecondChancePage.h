#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/Event.h"
#include "screens/pages/HoldingPage.h"

namespace host {
class UIImage;
class UIText;
}  // namespace host

// A page that sells a second chance when the moves or the time have run out: buy, or give up.
// Its close step calls the opener's close callback either way; the opener finds moves or
// seconds left after a purchase and plays on, and leaves for the menu otherwise.
class SecondChancePage : public HoldingPage {
 public:
  host::UIImage* IconImage = nullptr;  // the moves page's
  host::UIText* BuyButtonText = nullptr;
  host::UIText* CountText = nullptr;
  host::Event<> OnBuyDone;  // raised after a successful purchase, before the page closes

  void Active(std::function<void()> onClose);
  void Deactive() { Hide(); }
  // Buy. Giving up is the close button.
  void OnButtonClick();

 protected:
  // The page's figures from the economy table.
  virtual int32_t Price() const = 0;
  virtual int32_t Count() const = 0;
  virtual std::string Icon() const { return {}; }
};

// More moves (mode Normal), for MOVE_BUY_PRICE coins.
class OutOfMovesPage final : public SecondChancePage {
 protected:
  int32_t Price() const override;
  int32_t Count() const override;
  std::string Icon() const override;
};

// More seconds, for TIME_BUY_PRICE coins.
class OutOfTimePage final : public SecondChancePage {
 protected:
  int32_t Price() const override;
  int32_t Count() const override;
};
