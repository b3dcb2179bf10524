#pragma once

#include <string>

namespace plumvale {

// How alike two item kinds look at a glance, from their recipes: the colour a player takes in
// first (the volume-weighted mean of the parts' colours, compared in CIELAB) and the shape of
// the kind's bulk (its largest part). The human player model asks only LookAlike(), so a finer
// measure can take this one's place without touching the player.
class KindLikeness {
 public:
  // 0 (nothing alike) to 1 (the same colour and the same bulk shape).
  static float Of(const std::string& a, const std::string& b);
  // Likeness at or above LOOK_ALIKE; false for a kind and itself.
  static bool LookAlike(const std::string& a, const std::string& b);

  // Colour difference (CIE 1976 ΔE) at which two colours count as nothing alike.
  static constexpr float UNALIKE_DELTA_E = 50.0f;
  // A different bulk shape keeps this share of the colours' likeness.
  static constexpr float OTHER_SHAPE = 0.6f;
  // Same bulk shape within ΔE 20, or a different one within ΔE 4 (nearly the same colour).
  static constexpr float LOOK_ALIKE = 0.6f;
};

}  // namespace plumvale
