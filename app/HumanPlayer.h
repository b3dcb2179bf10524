#pragma once

#include <cstdint>

namespace host {
class Random;
}

namespace plumvale {

// How a person finds the next item on a crowded board: a reaction and a tap for every pick,
// a search that takes longer the more items are in view and the more of them look like the
// kind being looked for, and now and then a tap on a look-alike. The constants are averages
// from the literature on visual search and pointing; every draw comes from the generator the
// caller passes in, so a seeded run repeats.
//
// Sources:
// - Search per item: inefficient search for real objects among real objects costs some
//   40-60 ms per item in view on the target-present slope (Wolfe 1998, "What can 1 million
//   trials tell us about visual search?", Psychological Science 9(1); Vickery, King & Jiang
//   2005, "Setting up the target template in visual search", Journal of Vision 5(1)). The
//   slope already holds the self-terminating search's halving (on average half the display is
//   inspected before the target); ending a search with "it is not there" inspects all of it,
//   about twice as long (the 2:1 absent:present ratio of the same reviews).
// - Look-alikes: search slows as distractors grow like the target (Duncan & Humphreys 1989,
//   "Visual search and stimulus similarity", Psychological Review 96(3)); each look-alike in
//   view is taken to count as some more items of plain clutter.
// - Reaction and tap: a simple visual reaction is about 0.25 s (Welford 1980, "Choice reaction
//   time: basic concepts"), and a tap on a phone-sized target about another 0.25 s by Fitts'
//   law (MacKenzie 1992, "Fitts' law as a research and design tool in human-computer
//   interaction", Human-Computer Interaction 7(1)).
// - Wrong picks: confusions among similar items in speeded search run at a few per cent per
//   similar distractor (Duncan & Humphreys 1989); capped so a board of look-alikes does not
//   make a player who never learns.
struct HumanPace {
  float reactionSeconds = 0.25f;        // seeing the target to starting the move
  float tapSeconds = 0.25f;             // moving the finger onto it
  float searchPerItemSeconds = 0.05f;   // target-present slope, per item in view
  float absentSearchFactor = 2.0f;      // an unsuccessful search against a successful one
  float lookAlikeItems = 4.0f;          // items of clutter one look-alike of the target is worth
  float spread = 0.3f;                  // every delay is drawn within this share either way
  float wrongPickPerLookAlike = 0.03f;  // chance of tapping a look-alike, per one in view
  float maxWrongPick = 0.15f;
};

class HumanPlayer {
 public:
  // Mean seconds from the last tap to the next for a target found among `itemsInView` items,
  // `lookAlikes` of which look like it: reaction, tap and search.
  static double MeanPickSeconds(const HumanPace& pace, int32_t itemsInView, int32_t lookAlikes);
  // Mean seconds to conclude that nothing on view can be taken.
  static double MeanGiveUpSeconds(const HumanPace& pace, int32_t itemsInView);
  // A mean delay drawn within the pace's spread.
  static double Draw(const HumanPace& pace, double meanSeconds, host::Random& random);
  // Chance that a pick lands on one of `lookAlikes` look-alikes in view instead.
  static double WrongPickChance(const HumanPace& pace, int32_t lookAlikes);
};

}  // namespace plumvale
