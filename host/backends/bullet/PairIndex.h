#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCallback.h>

#include <unordered_map>
#include <vector>

namespace host::bullet {

// The broadphase pairs of each proxy, kept as the pair cache makes and drops them (it calls
// this as its ghost-pair callback), so that a step can visit the pairs of the bodies that move
// instead of walking every pair of the world, most of which sleep.
class PairIndex final : public btOverlappingPairCallback {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                              btDispatcher* dispatcher) override;
  // The cache drops a proxy's pairs one by one through the call above.
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

  // The proxies paired with `proxy`, in the order they were paired (a dropped pair's place
  // takes the last one).
  const std::vector<btBroadphaseProxy*>& Partners(const btBroadphaseProxy* proxy) const;

 private:
  void Drop(const btBroadphaseProxy* from, const btBroadphaseProxy* partner);

  std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
  std::vector<btBroadphaseProxy*> none_;
};

}  // namespace host::bullet
