#include "host/backends/bullet/PairIndex.h"

#include <algorithm>

namespace host::bullet {

btBroadphasePair* PairIndex::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  partners_[a].push_back(b);
  partners_[b].push_back(a);
  return nullptr;  // the cache keeps the pair itself
}

void* PairIndex::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher*) {
  Drop(a, b);
  Drop(b, a);
  return nullptr;
}

const std::vector<btBroadphaseProxy*>& PairIndex::Partners(const btBroadphaseProxy* proxy) const {
  const auto it = partners_.find(proxy);
  return it != partners_.end() ? it->second : none_;
}

// A proxy without pairs leaves the index: the broadphase reuses a destroyed proxy's memory.
void PairIndex::Drop(const btBroadphaseProxy* from, const btBroadphaseProxy* partner) {
  const auto it = partners_.find(from);
  if (it == partners_.end()) return;
  std::vector<btBroadphaseProxy*>& list = it->second;
  const auto at = std::find(list.begin(), list.end(), partner);
  if (at == list.end()) return;
  *at = list.back();
  list.pop_back();
  if (list.empty()) partners_.erase(it);
}

}  // namespace host::bullet
