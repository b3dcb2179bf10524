#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/Behaviour.h"
#include "host/Math.h"
#include "host/Routine.h"

class CoinVisualizer_Coin;

// Coin flights: batches of pooled coin sprites flying from a point to the wallet's counter (or
// between two points of a page), launched one SpawnDelay apart. Each batch keeps its own arrival
// callback, called once: when its first coin lands, or, when none of its coins could fly (a
// count of 0, or every sprite busy at each launch), once its last launch has passed. Callers
// credit coins in that callback, so batches that overlap each credit once.
class CoinVisualizer : public host::Behaviour {
 public:
  static CoinVisualizer* Instance() { return _instance; }

  // The pool; its length is the most coins in the air at once.
  std::vector<CoinVisualizer_Coin*> Coins;
  // How far the path bows to the side, in units of the coins' canvas (a flight bows by the same
  // share of the screen on every screen size); on a sprite outside a canvas, world units.
  float CurveDepth = 150.0f;
  float SpawnDelay = 0.08f;   // seconds of game time between launches of a batch
  float MoveDuration = 0.8f;  // seconds of flight when the caller gives none

  void ShowCoin(const host::Vec3& startWorldPos, const host::Vec3& targetWorldPos, int32_t count,
                float duration, std::function<void()> onArrived);
  void ShowCoin(const host::Vec3& startWorldPos, const host::Vec3& targetWorldPos, int32_t count,
                std::function<void()> onArrived);
  // The first sprite of the pool, in order, that is not flying; null when all are.
  CoinVisualizer_Coin* GetFreeCoin() const;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Batch {
    bool firstArrived = false;
    int32_t currentCount = 0;  // coins asked for
    int32_t launched = 0;      // coins that found a free sprite
    float moveDTemp = 0.0f;    // seconds of flight
    std::function<void()> ShowCoin_onArrived;
  };
  // The landing callback of every coin of a batch: the batch's callback, the first time.
  static void OnArrivedItem(Batch& batch);
  host::Routine Launch(std::shared_ptr<Batch> batch, host::Vec3 start, host::Vec3 target);
  // CurveDepth in world units for the pool's sprites.
  float WorldDepth() const;

  static inline CoinVisualizer* _instance = nullptr;
};
