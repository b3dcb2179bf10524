#include "services/BuildInfo.h"

#include <atomic>

#include "host/Log.h"

namespace Brindle {
namespace {
// -1: the build's own kind; 0 or 1: a test's choice. Atomic: workers log too.
std::atomic<int> g_override{-1};
}  // namespace

bool BuildInfo::IsDebugBuild() {
  const int chosen = g_override.load(std::memory_order_relaxed);
  return chosen < 0 ? host::BuildInfo::IsDebug() : chosen == 1;
}

BuildInfo::ScopedBuildKind::ScopedBuildKind(bool debug) {
  const int before = g_override.exchange(debug ? 1 : 0);
  if (before >= 0) previous_ = before == 1;
}

BuildInfo::ScopedBuildKind::~ScopedBuildKind() {
  g_override.store(previous_ ? (*previous_ ? 1 : 0) : -1);
}

}  // namespace Brindle
