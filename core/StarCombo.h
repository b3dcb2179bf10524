#pragma once

#include <cstdint>
#include <vector>

#include "host/Behaviour.h"

namespace host {
class UIImage;
class UIText;
}  // namespace host

// A compact combo display beside the star board: its own count of quick matches, the next
// multiplier as "X<n>" and a filled bar that drains while the step's time runs. The bar is
// at most half full (BAR_FULL), so the layout gives it twice the width it should cover. When a
// step's time runs out the count falls back to 0, whose own step time starts again.
class StarCombo : public host::Behaviour {
 public:
  // Scene-wired parts; either may be absent.
  host::UIImage* _barImage = nullptr;  // a filled image
  host::UIText* _comboText = nullptr;
  // Seconds each step stays open (scene): entry i for a count of i, the last one for every
  // count past the end; step 0 is the idle count after a chain.
  std::vector<float> Combos;

  int32_t currentCombo = 0;
  float currentTimer = 0.0f;  // seconds left, game time
  float maxTimer = 0.0f;      // seconds the step started with
  float barTemp = 0.0f;       // the fill last shown

  // The bar's fill at the start of a step.
  static constexpr float BAR_FULL = 0.5f;

  // A match: one step further.
  void OnGetMatch();

  void Start() override;
  void Update() override;

 private:
  void SetCombo(int32_t i);
  void ShowBar(float fill);
};
