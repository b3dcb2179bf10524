#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/BoardView.h"
#include "app/HumanPlayer.h"
#include "host/Math.h"
#include "host/Random.h"
#include "host/Ref.h"

class Item;
namespace host {
class SceneObject;
class UIText;
}  // namespace host

namespace plumvale {

// Who plays: `perfect` sees every item in sight at once and taps at a fixed pace; `human`
// searches the board as a person does (HumanPlayer) and now and then taps a look-alike.
enum class Player { perfect, human };

struct BotSettings {
  Player player = Player::perfect;
  HumanPace human;                       // the human player's pace
  uint64_t seed = 1;                     // of the human player's draws
  float secondsBetweenTaps = 0.35f;      // perfect player: game time between two taps
  float secondsBeforeTakingBack = 2.0f;  // waiting for a buried pair before freeing the hole
  bool usePowerUps = false;              // press the lamp and the tornado where a player would
};

// Plays a level as a player would: it sees only what is on the screen (the kinds and screen
// positions of the items it can reach, projected through the play camera, and what stands in
// the hole or the slot bar) and acts only through the scripted pointer. Call Step() once before
// every frame.
class Bot {
 public:
  explicit Bot(BotSettings settings = {}) : settings_(settings), random_(settings.seed) {}

  void Step();
  int32_t Taps() const { return taps_; }
  // Taps the human player meant for another kind.
  int32_t WrongPicks() const { return wrongPicks_; }
  // Power-ups the bot's presses spent.
  int32_t LampsUsed() const { return lamps_; }
  int32_t TornadosUsed() const { return tornados_; }

 private:
  // An item the player can see and reach: its kind and where to press.
  struct Visible {
    Item* item;
    int32_t kind;
    host::Vec2 screen;
  };

  std::vector<Visible> LookAtBoard();
  std::optional<Visible> ChoosePair(const std::vector<Visible>& board) const;
  // `completes` (when given) says whether the choice's kind has a whole triple in the bar and
  // in sight that fits the bar.
  std::optional<Visible> ChooseTriple(const std::vector<Visible>& board,
                                      bool* completes = nullptr) const;
  bool Busy() const;
  bool Human() const { return settings_.player == Player::human; }
  // The human player has found `choice` (or, now and then, a look-alike of it): the tap lands
  // once the search and the reach are over.
  void Aim(const std::vector<Visible>& board, const Visible& choice);
  // Taps the aimed item if it is still in sight; false when there was none to tap.
  bool TapAimed(const std::vector<Visible>& board);
  // The human player takes a whole look at the board before concluding that nothing can be
  // taken: false while that look lasts.
  bool GaveUpSearching(const std::vector<Visible>& board);
  void TapAt(const host::Vec2& screen);
  void TakeBackFromHole();
  void Dig(const std::vector<Visible>& board);
  // Presses a power-up button when it is offered, shows a stock and its last use is long
  // enough ago; true when it pressed.
  bool TryPowerUp(host::SceneObject* button, const host::UIText* stock, double& lastPress,
                  float coolDown);
  // Most kinds still to match are buried under the pile (fewer than half are in sight).
  bool PileHidesMostKinds(const std::vector<Visible>& board) const;
  // The kinds standing in the slot bar with their counts, and its free slots.
  static std::pair<std::map<int32_t, int>, int> LookAtBar();
  bool LampFits() const;
  void CountSpent();

  BotSettings settings_;
  host::Random random_;
  host::Ref<Item> aimed_;  // the human player's next tap
  bool givingUp_ = false;  // the human player's look for something to take is on
  int32_t wrongPicks_ = 0;
  BoardView view_;
  double nextTapTime_ = 0.0;
  double stuckSince_ = -1.0;
  int32_t digs_ = 0;
  int32_t taps_ = 0;
  int32_t lamps_ = 0;
  int32_t tornados_ = 0;
  double lastLamp_ = -1.0e9;  // game seconds of the bot's last press
  double lastTornado_ = -1.0e9;
  int32_t lampStock_ = -1;  // the stocks as the labels last showed them, -1 unseen
  int32_t tornadoStock_ = -1;
};

}  // namespace plumvale
