#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/BoardView.h"
#include "host/Math.h"

class Item;

namespace plumvale {

struct BotSettings {
  float secondsBetweenTaps = 0.35f;      // game time between two taps, a human-like pace
  float secondsBeforeTakingBack = 2.0f;  // waiting for a buried pair before freeing the hole
};

// Plays a level as a player would: it sees only what is on the screen (the kinds and screen
// positions of the items it can reach, projected through the play camera, and what stands in
// the hole or the slot bar) and acts only through the scripted pointer. Call Step() once before
// every frame.
class Bot {
 public:
  explicit Bot(BotSettings settings = {}) : settings_(settings) {}

  void Step();
  int32_t Taps() const { return taps_; }

 private:
  // An item the player can see and reach: its kind and where to press.
  struct Visible {
    Item* item;
    int32_t kind;
    host::Vec2 screen;
  };

  std::vector<Visible> LookAtBoard();
  std::optional<Visible> ChoosePair(const std::vector<Visible>& board) const;
  std::optional<Visible> ChooseTriple(const std::vector<Visible>& board) const;
  bool Busy() const;
  void TapAt(const host::Vec2& screen);
  void TakeBackFromHole();
  void Dig(const std::vector<Visible>& board);

  BotSettings settings_;
  BoardView view_;
  double nextTapTime_ = 0.0;
  double stuckSince_ = -1.0;
  int32_t digs_ = 0;
  int32_t taps_ = 0;
};

}  // namespace plumvale
