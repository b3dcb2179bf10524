#include "app/KindLikeness.h"

#include <map>
#include <utility>

#include "core/ItemLikeness.h"
#include "core/ItemTemplate.h"
#include "host/Engine.h"

namespace plumvale {
namespace {

// Per engine: kinds of the same name under another content root are other kinds. A view costs
// some milliseconds to draw and is asked for at every tap of a simulated player, a comparison
// some microseconds.
struct KnownLikeness {
  std::map<std::string, likeness::TopView> views;
  std::map<std::pair<std::string, std::string>, bool> pairs;

  const likeness::TopView& ViewOf(const std::string& kind) {
    auto found = views.find(kind);
    if (found == views.end()) {
      found = views.emplace(kind, likeness::TopView::Of(ItemTemplate::Load(kind))).first;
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
  const likeness::TopView& second = known.ViewOf(key.second);
  const bool alike = likeness::Compare(first, second, likeness::Vision::normal).LookAlike();
  known.pairs.emplace(key, alike);
  return alike;
}

}  // namespace plumvale
