/*
 * Plain arithmetic over a HumanPace, with no state kept between calls: a mean is worked out from
 * what is in view, and Draw then scatters it. Negative counts are taken as zero.
 */
#include "app/HumanPlayer.h"

#include <algorithm>

#include "host/Random.h"

namespace plumvale {

double HumanPlayer::MeanPickSeconds(const HumanPace& pace, int32_t itemsInView,
                                    int32_t lookAlikes) {
  // With the default pace, 10 items and 2 look-alikes make 10 + 4 * 2 = 18 items of clutter.
  const double clutter = std::max(0, itemsInView) + pace.lookAlikeItems * std::max(0, lookAlikes);
  return pace.reactionSeconds + pace.tapSeconds + pace.searchPerItemSeconds * clutter;
}

double HumanPlayer::MeanGiveUpSeconds(const HumanPace& pace, int32_t itemsInView) {
  return pace.reactionSeconds +
         pace.absentSearchFactor * pace.searchPerItemSeconds * std::max(0, itemsInView);
}

double HumanPlayer::Draw(const HumanPace& pace, double meanSeconds, host::Random& random) {
  return meanSeconds * random.Range(1.0f - pace.spread, 1.0f + pace.spread);
}

double HumanPlayer::WrongPickChance(const HumanPace& pace, int32_t lookAlikes) {
  return std::min<double>(pace.maxWrongPick, pace.wrongPickPerLookAlike * std::max(0, lookAlikes));
}

}  // namespace plumvale
