/*
 * Shows the coin total and lets one click claim it, while the harvest controller does the actual
 * claiming.
 */
#include "menu/HarvestPage.h"

#include <string>

#include "host/UIText.h"
#include "menu/Harvest.h"

void HarvestPage::Active(int32_t coin) {
  Show();
  RefreshTotalCoinText(coin);
}

void HarvestPage::RefreshTotalCoinText(int32_t coin) {
  if (TotalCoinText != nullptr) TotalCoinText->SetText(std::to_string(coin));
}

void HarvestPage::OnButtonClick() {
  // The flag also holds off the back key during the closing animation, so a second click cannot
  // claim twice.
  if (cantClick) return;
  cantClick = true;
  Close(CLOSE_SECONDS, [this] {
    Hide();
    if (parent != nullptr) parent->OnClaimClick();
  });
}

bool HarvestPage::OnBackKey() {
  if (!IsShown() || cantClick) return false;
  if (parent != nullptr) parent->OnCloseClick();
  return true;
}
