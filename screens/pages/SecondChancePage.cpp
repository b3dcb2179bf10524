/*
 * Shared flow of the two pages that sell a way to play on. The base class fills the labels and
 * runs the purchase, while the derived pages supply the figures, read from the economy table at
 * each call.
 */
#include "screens/pages/SecondChancePage.h"

#include <utility>

#include "core/Informations.h"
#include "host/UIImage.h"
#include "host/UIText.h"

void SecondChancePage::Active(std::function<void()> onClose) {
  Hold(std::move(onClose));
  // The time page keeps the empty default icon, so its image is left as it is.
  if (IconImage != nullptr && !Icon().empty()) IconImage->SetSpriteName(Icon());
  if (BuyButtonText != nullptr) BuyButtonText->SetText(std::to_string(Price()));
  if (CountText != nullptr) CountText->SetText(std::to_string(Count()));
}

void SecondChancePage::OnButtonClick() {
  if (cantClick) return;
  Buy(Price(), [this] {
    // No moves or seconds are added here: that is left to the listeners, which run before the
    // close is started.
    OnBuyDone.Invoke();
    CloseAfter(PURCHASE_CLOSE_SECONDS);
  });
}

int32_t OutOfMovesPage::Price() const {
  return Informations::Instance().MOVE_BUY_PRICE;
}
int32_t OutOfMovesPage::Count() const {
  return Informations::Instance().MOVE_BUY_COUNT;
}
std::string OutOfMovesPage::Icon() const {
  return Informations::Instance().MOVE_BUY_ICON;
}

int32_t OutOfTimePage::Price() const {
  return Informations::Instance().TIME_BUY_PRICE;
}
int32_t OutOfTimePage::Count() const {
  return Informations::Instance().TIME_BUY_VALUE;
}
