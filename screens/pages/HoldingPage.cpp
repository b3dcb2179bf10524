/*
 * Ties the session's pause to the page being open: Hold starts it, and each close, by button,
 * Escape or purchase, goes through CloseAfter to _close, which ends it.
 */
#include "screens/pages/HoldingPage.h"

#include <utility>

#include "core/GamePlay.h"

void HoldingPage::Hold(std::function<void()> onClose) {
  if (GamePlay* session = GamePlay::Instance()) session->IsPuase = true;
  _onClose = std::move(onClose);
  Show();
}

void HoldingPage::OnCloseButtonClick() {
  if (cantClick) return;
  PlayClick();
  // Blocks a second press during the closing time, which would start another close.
  cantClick = true;
  CloseAfter(CLOSE_SECONDS);
}

bool HoldingPage::OnBackKey() {
  if (!IsShown()) return false;
  OnCloseButtonClick();
  return true;
}

void HoldingPage::CloseAfter(float seconds) {
  Close(seconds, [this] { _close(); });
}

void HoldingPage::_close() {
  // Taken first: the callback may open this page again (more time bought and used up).
  std::function<void()> onClose = std::exchange(_onClose, nullptr);
  // Hiding and unpausing come before the callback; done after it, they would undo a Hold made
  // inside it.
  Hide();
  if (GamePlay* session = GamePlay::Instance()) session->IsPuase = false;
  if (onClose) onClose();
}
