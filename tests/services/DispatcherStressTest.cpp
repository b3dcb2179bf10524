#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ServicesFixture.h"
#include "services/GlobalDispatcher.h"

namespace {

using Brindle::GlobalDispatcher;

constexpr int WORKERS = 8;
constexpr int ACTIONS_PER_WORKER = 12'500;  // 100 000 in all
constexpr int BLOCKING_EVERY = 1'000;       // every thousandth post waits for its action

class DispatcherStressTest : public testing_support::ServicesTest {};

// Eight workers post 100 000 actions while the main thread runs frames (the engine runs the
// queue in each): every action runs once, on the main thread, each worker's in the order it
// posted them, and nothing deadlocks, with some posts waiting for their action meanwhile.
TEST_F(DispatcherStressTest, EveryActionRunsOnceInPerThreadOrder) {
  std::vector<std::vector<int>> ran(WORKERS);  // main thread only
  for (auto& list : ran) list.reserve(ACTIONS_PER_WORKER);
  std::atomic<int> offMain{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < WORKERS; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < ACTIONS_PER_WORKER; ++i) {
        auto action = [&, w, i] {
          if (!GlobalDispatcher::IsMainThread()) ++offMain;
          ran[static_cast<size_t>(w)].push_back(i);
        };
        if (i % BLOCKING_EVERY == BLOCKING_EVERY - 1) {
          GlobalDispatcher::Invoke(action);
        } else {
          GlobalDispatcher::InvokeAsync(action);
        }
      }
      ++finished;
    });
  }
  // A bound far beyond need: a deadlock fails the test instead of hanging it.
  for (int frame = 0; frame < 10'000'000 && finished.load() < WORKERS; ++frame) {
    engine->RunFrame(FRAME);
  }
  const bool allFinished = finished.load() == WORKERS;
  if (!allFinished) GlobalDispatcher::Init();  // frees workers waiting in Invoke
  for (auto& worker : workers) worker.join();
  ASSERT_TRUE(allFinished) << "workers still waiting";
  Frames(1);  // the last posts
  EXPECT_EQ(offMain.load(), 0);
  for (int w = 0; w < WORKERS; ++w) {
    const std::vector<int>& list = ran[static_cast<size_t>(w)];
    ASSERT_EQ(list.size(), static_cast<size_t>(ACTIONS_PER_WORKER)) << "worker " << w;
    for (int i = 0; i < ACTIONS_PER_WORKER; ++i) {
      ASSERT_EQ(list[static_cast<size_t>(i)], i) << "worker " << w << " out of order";
    }
  }
}

}  // namespace
