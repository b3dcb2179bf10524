#include "app/KindLikeness.h"

#include <map>
#include <utility>

#include "core/ItemLikeness.h"
#include "core/ItemTemplate.h"
#include "host/Engine.h"

namespace plumvale {
namespace {

// Per engine: kinds of the same name under another content root are other kinds. A simulated
// player asks at every tap for the kinds in view; most pairs differ in colour, which the
// unturned views tell (a millisecond or so a kind), so only the few of a near colour pay for
// the turns of an overlap (a dozen times that).
struct KnownLikeness {
  std::map<std::string, likeness::TopView> views;
  std::map<std::pair<std::string, std::string>, bool> pairs;

  likeness::TopView& ViewOf(const std::string& kind) {
    auto found = views.find(kind);
    if (found == views.end()) {
      found = views.emplace(kind, likeness::TopView::Unturned(ItemTemplate::Load(kind))).first;
    }
    return found->second;
  }
};

}  // namespace

bool KindLikeness::LookAlike(const std::string& a, const std::string& b) {
  if (a == b) return false;
  auto& known = host::Engine::Instance().State<KnownLikeness>();
  const auto key = a < b ? std::pair(a, b) : std::pair(b, a);
  if (const auto found = known.pairs.find(key); found != known.pairs.end()) return found->second;
  const likeness::TopView& first = known.ViewOf(key.first);
  likeness::TopView& second = known.ViewOf(key.second);
  likeness::Likeness measure{
      .colourDifference = likeness::ColourDifference(first, second, likeness::Vision::normal)};
  if (measure.colourDifference < likeness::Likeness::MIN_COLOUR_DIFFERENCE) {
    second.AddTurns(ItemTemplate::Load(key.second));
    measure.overlap = likeness::SilhouetteOverlap(first, second);
  }
  const bool alike = measure.LookAlike();
  known.pairs.emplace(key, alike);
  return alike;
}

}  // namespace plumvale
