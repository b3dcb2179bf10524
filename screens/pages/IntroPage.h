#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "screens/pages/Page.h"

namespace host {
class UIText;
}

// The page of the menu that offers a level: its number, its time limit and its coin cost.
// Play pays the cost and starts the level once the page has closed; a refused payment leaves
// the page open (the wallet gives its own feedback). It plays no click sound of its own.
class IntroPage : public Page {
 public:
  host::UIText* LevelText = nullptr;
  host::UIText* GoldenTimeText = nullptr;  // the time limit
  host::UIText* CostText = nullptr;
  int32_t costCoin = 0;
  // Run once the cost is paid and the page has closed: the menu's start of its selected level.
  // Without one the page starts the level it offers itself.
  std::function<void()> OnPlay;

  // `time` is not used: the time limit comes from the catalogue and the mode.
  void Active(int32_t levelIndex, float time, int32_t cost);
  // Play.
  void OnButtonClick();
  void OnCloseClick();
  // The cost is paid and the level is about to start.
  bool IsStartingLevel() const { return startingLevel_; }

  bool OnBackKey() override;

  // Seconds the level at `levelIndex` gives in the current mode.
  static int32_t calculateGameTime(int32_t levelIndex);
  static std::string GetTimeString(int32_t totalSeconds);

 private:
  int32_t levelIndex_ = 0;
  bool startingLevel_ = false;
};
