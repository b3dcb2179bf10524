#pragma once

#include <cstdint>

#include "screens/pages/Page.h"

namespace host {
class UIText;
}

// The page of a full slot bar: leave for the menu, or pay to have every item in the bar
// released back to the board and play on.
class GameOverPage : public Page {
 public:
  host::UIText* LevelText = nullptr;
  host::UIText* ClearButtonPriceText = nullptr;

  // levelNumber is 0-based.
  void Active(int32_t levelNumber);
  void Deactive() { Hide(); }
  // Leave.
  void OnButtonClick();
  // Clear the slot bar for coins.
  void OnCleatSlotClick();

  bool OnBackKey() override;
};
