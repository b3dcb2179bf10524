#pragma once

#include <functional>

#include "host/Engine.h"
#include "host/Math.h"

// PENDING(merge): a stand-in for the coin flights built beside this work, which replace this
// file. A batch lands at once: its arrival callback runs before ShowCoin returns.
class CoinVisualizer {
 public:
  static CoinVisualizer* Instance() { return &host::Engine::Instance().State<CoinVisualizer>(); }

  void ShowCoin(const host::Vec3& startWorldPos, const host::Vec3& targetWorldPos, int count,
                float duration, const std::function<void()>& onArrived) {
    if (onArrived) onArrived();
  }
};
