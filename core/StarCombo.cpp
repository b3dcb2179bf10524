/*
 * Each match raises the count and restarts the timer through SetCombo; Update drains it and, at
 * zero, drops a running combo back to step 0. Once step 0 has run out too, Update stays idle until
 * the next match.
 */
#include "core/StarCombo.h"

#include <fmt/format.h>
#include <algorithm>
#include <string>

#include "host/Math.h"
#include "host/Time.h"
#include "host/UIImage.h"
#include "host/UIText.h"

void StarCombo::Start() {
  SetCombo(0);
}

void StarCombo::OnGetMatch() {
  SetCombo(currentCombo + 1);
}

void StarCombo::SetCombo(int32_t i) {
  currentCombo = i;
  // With Combos {10, 6, 4}, a count of 5 is capped to entry 2 and gives 4 seconds.
  const float t = Combos.empty() ? 0.0f
                                 : Combos[static_cast<size_t>(std::min<int32_t>(
                                       i, static_cast<int32_t>(Combos.size()) - 1))];
  currentTimer = maxTimer = t;
  ShowBar(t > 0.0f ? BAR_FULL : 0.0f);
  if (_comboText != nullptr) _comboText->SetText(fmt::format("X{}", currentCombo + 1));
}

void StarCombo::Update() {
  if (currentTimer <= 0.0f) return;
  currentTimer -= host::Time::DeltaTime();
  if (currentTimer <= 0.0f) {
    currentTimer = 0.0f;
    if (currentCombo >= 1) SetCombo(0);
  }
  ShowBar(host::Lerp(0.0f, BAR_FULL, maxTimer > 0.0f ? currentTimer / maxTimer : 0.0f));
}

void StarCombo::ShowBar(float fill) {
  barTemp = fill;
  if (_barImage != nullptr) _barImage->SetFillAmount(fill);
}
