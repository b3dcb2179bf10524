#pragma once

#include <cstdint>

#include "screens/pages/Page.h"

class Harvest;
namespace host {
class UIText;
}

// The harvest page: the coins the field holds and a claim button. The claim closes the page
// with its animation and then hands over to the harvest controller.
class HarvestPage : public Page {
 public:
  Harvest* parent = nullptr;
  host::UIText* TotalCoinText = nullptr;

  void Active(int32_t coin);
  void RefreshTotalCoinText(int32_t coin);
  void OnButtonClick();
  // The close button: the page goes at once, nothing is claimed.
  bool OnBackKey() override;
};
