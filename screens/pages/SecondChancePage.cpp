#include "screens/pages/SecondChancePage.h"

#include <utility>

#include "core/GamePlay.h"
#include "core/Informations.h"
#include "host/UIImage.h"
#include "host/UIText.h"

void SecondChancePage::Active(std::function<void()> onClose) {
  if (GamePlay* session = GamePlay::Instance()) session->IsPuase = true;
  _onClose = std::move(onClose);
  Show();
  if (IconImage != nullptr && !Icon().empty()) IconImage->SetSpriteName(Icon());
  if (BuyButtonText != nullptr) BuyButtonText->SetText(std::to_string(Price()));
  if (CountText != nullptr) CountText->SetText(std::to_string(Count()));
}

void SecondChancePage::OnButtonClick() {
  if (cantClick) return;
  Buy(Price(), [this] {
    OnBuyDone.Invoke();
    Close(PURCHASE_CLOSE_SECONDS, [this] { _close(); });
  });
}

void SecondChancePage::OnCloseButtonClick() {
  if (cantClick) return;
  PlayClick();
  cantClick = true;
  Close(CLOSE_SECONDS, [this] { _close(); });
}

bool SecondChancePage::OnBackKey() {
  if (!IsShown()) return false;
  OnCloseButtonClick();
  return true;
}

void SecondChancePage::_close() {
  // Taken first: the callback may open this page again (more time bought and used up).
  std::function<void()> onClose = std::exchange(_onClose, nullptr);
  Hide();
  if (GamePlay* session = GamePlay::Instance()) session->IsPuase = false;
  if (onClose) onClose();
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
