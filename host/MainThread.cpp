#include "host/MainThread.h"

#include <atomic>
#include <thread>

namespace host {
namespace {
std::atomic<std::thread::id> g_mainThread{};
}

void MarkMainThread() { g_mainThread.store(std::this_thread::get_id()); }

bool IsMainThread() {
  std::thread::id expected{};
  const auto self = std::this_thread::get_id();
  // The first caller becomes the main thread when none was marked.
  g_mainThread.compare_exchange_strong(expected, self);
  return g_mainThread.load() == self;
}

}  // namespace host
