#pragma once

#include <functional>

#include "screens/pages/Page.h"

// A page of the play screen that holds the game while it is open and hands back to its opener:
// opening sets the session's IsPuase and keeps the opener's close callback; the closing step
// hides the page, clears IsPuase and calls that callback. Its close button (and Escape)
// dismisses it; a purchase closes it sooner.
class HoldingPage : public Page {
 public:
  std::function<void()> _onClose;

  void OnCloseButtonClick();
  bool OnBackKey() override;

 protected:
  // Sets IsPuase, keeps `onClose` and shows the page.
  void Hold(std::function<void()> onClose);
  // Fires "Close"; the closing step follows after `seconds`.
  void CloseAfter(float seconds);

 private:
  void _close();
};
