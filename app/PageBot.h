#pragma once

#include <cstdint>

namespace plumvale {

// The bot's hand on the pages, a player who wants to get on: on the menu's map a tap on the
// next level's node, Play on its intro page, Continue on the win page once its counts are done,
// and on a second-chance page (out of moves, out of time, the bar full) and on the power-up shop
// Buy while the wallet has the price and buying is allowed, else Give up (Close on the shop); OK
// on the lesson's pages; a house ad closed as soon as it can be. It presses through the scripted
// pointer at the buttons' places on the screen, one press at a time, like a finger.
class PageBot {
 public:
  struct Settings {
    bool buy = false;  // buy second chances the wallet can pay for
  };

  explicit PageBot(Settings settings) : settings_(settings) {}

  // Looks at the open pages once; call before each frame. True when a page is open (the board
  // is then not the bot's to play).
  bool Step();

  int32_t Purchases() const { return purchases_; }

 private:
  Settings settings_;
  int32_t purchases_ = 0;
};

}  // namespace plumvale
