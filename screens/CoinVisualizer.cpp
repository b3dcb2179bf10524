/*
 * Launches batches of pooled coin sprites one by one and reports each batch's arrival. ShowCoin
 * makes a Batch that the Launch routine and the callbacks of the flying coins share, so it lives
 * until the last of them lets go. A first landing, a batch that launched nothing and a disabled
 * visualizer all go through OnArrivedItem, which calls the caller back once.
 */
#include "screens/CoinVisualizer.h"

#include <utility>

#include "host/Canvas.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "screens/CoinVisualizer_Coin.h"

void CoinVisualizer::OnCreate() {
  _instance = this;
}

void CoinVisualizer::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void CoinVisualizer::ShowCoin(const host::Vec3& startWorldPos, const host::Vec3& targetWorldPos,
                              int32_t count, std::function<void()> onArrived) {
  ShowCoin(startWorldPos, targetWorldPos, count, MoveDuration, std::move(onArrived));
}

void CoinVisualizer::ShowCoin(const host::Vec3& startWorldPos, const host::Vec3& targetWorldPos,
                              int32_t count, float duration, std::function<void()> onArrived) {
  auto batch = std::make_shared<Batch>();
  batch->currentCount = count;
  batch->moveDTemp = duration;
  batch->ShowCoin_onArrived = std::move(onArrived);
  if (!IsActiveAndEnabled()) {
    OnArrivedItem(*batch);  // switched off, it launches nothing: no coin will land
    return;
  }
  StartRoutine(Launch(std::move(batch), startWorldPos, targetWorldPos));
}

// The arguments are taken by value because the coroutine outlives the ShowCoin call: references to
// the caller's points could dangle after the first wait.
host::Routine CoinVisualizer::Launch(std::shared_ptr<Batch> batch, host::Vec3 start,
                                     host::Vec3 target) {
  for (int32_t i = 0; i < batch->currentCount; ++i) {
    co_await host::WaitForSeconds{SpawnDelay};
    CoinVisualizer_Coin* coin = GetFreeCoin();
    if (coin == nullptr) continue;  // every sprite is in the air: this coin is skipped
    ++batch->launched;
    coin->Active(start, target, WorldDepth(), batch->moveDTemp, [batch] { OnArrivedItem(*batch); });
  }
  // No coin flew, so none will land: the batch arrives now, or its coins would never count.
  if (batch->launched == 0) OnArrivedItem(*batch);
}

void CoinVisualizer::OnArrivedItem(Batch& batch) {
  // Later coins of the batch end here: of five that fly, the first to land runs the callback and
  // the other four do nothing.
  if (batch.firstArrived) return;
  batch.firstArrived = true;
  if (std::function<void()> arrived = std::exchange(batch.ShowCoin_onArrived, {})) arrived();
}

CoinVisualizer_Coin* CoinVisualizer::GetFreeCoin() const {
  for (CoinVisualizer_Coin* coin : Coins) {
    // A launch shows the sprite's object at once, so the next search passes over it until it
    // lands.
    if (coin != nullptr && !coin->IsActive()) return coin;
  }
  return nullptr;
}

float CoinVisualizer::WorldDepth() const {
  for (CoinVisualizer_Coin* coin : Coins) {
    if (coin == nullptr) continue;
    const auto* rect = coin->GetObject().GetComponent<host::RectTransform>();
    const host::Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
    // CurveDepth is scaled with the canvas to give world units: a depth of 100 under a scale
    // factor of 2 bows by 200. The first sprite present answers for the whole pool.
    return canvas != nullptr ? CurveDepth * canvas->ScaleFactor() : CurveDepth;
  }
  return CurveDepth;
}
