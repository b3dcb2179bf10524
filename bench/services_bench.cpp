// The main-thread dispatcher under load: 8 worker threads post 100 000 actions (12 500 each)
// while the main thread runs headless frames, in which the engine's frame hook runs the queue.
// One iteration is the whole run, from the first post to the last action; items_per_second is
// actions run per second. Blocking: every thousandth post waits (Invoke) for its action.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "host/Engine.h"
#include "host/TempDirectory.h"
#include "host/backends/Backends.h"
#include "services/GlobalDispatcher.h"
#include "services/ServiceStartup.h"

namespace {

constexpr int WORKERS = 8;
constexpr int ACTIONS_PER_WORKER = 12'500;

void DispatchFromWorkers(benchmark::State& state) {
  const bool blocking = state.range(0) != 0;
  host::TempDirectory folder("plumvale-bench");
  host::Engine engine(host::EngineConfig{.dataDir = folder.Path(), .seed = 1},
                      host::HeadlessBackends());
  Brindle::ServiceStartup services(engine);
  int64_t frames = 0;
  for (auto _ : state) {
    int64_t ran = 0;  // main thread only
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < WORKERS; ++w) {
      workers.emplace_back([&] {
        for (int i = 0; i < ACTIONS_PER_WORKER; ++i) {
          if (blocking && i % 1000 == 999) {
            Brindle::GlobalDispatcher::Invoke([&ran] { ++ran; });
          } else {
            Brindle::GlobalDispatcher::InvokeAsync([&ran] { ++ran; });
          }
        }
        ++finished;
      });
    }
    while (ran < int64_t{WORKERS} * ACTIONS_PER_WORKER) {
      engine.RunFrame(1.0f / 60.0f);
      ++frames;
    }
    for (auto& worker : workers) worker.join();
  }
  state.SetItemsProcessed(state.iterations() * WORKERS * ACTIONS_PER_WORKER);
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(DispatchFromWorkers)->Arg(0)->Arg(1)->ArgName("blocking")->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
