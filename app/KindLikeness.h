#pragma once

#include <string>

namespace plumvale {

// Whether the human player takes one item kind for another at a glance: the likeness measure
// of the catalogue check (likeness::Likeness, normal vision), so the player confuses exactly the
// kinds `levels validate` warns about. The views of the kinds and the answer for each pair are
// kept per engine, as the recipes they come from are.
class KindLikeness {
 public:
  // The kinds of the running engine's content root; false for a kind and itself.
  static bool LookAlike(const std::string& a, const std::string& b);
};

}  // namespace plumvale
