// The cost of the engine's frame loop itself: an empty frame, and a frame with a few hundred
// idle behaviours, headless.
#include <benchmark/benchmark.h>

#include "host/Behaviour.h"
#include "host/Engine.h"
#include "host/TempDirectory.h"
#include "host/World.h"
#include "host/backends/Backends.h"

namespace {

class Idle : public host::Behaviour {
 public:
  void Update() override { benchmark::DoNotOptimize(this); }
  void FixedUpdate() override { benchmark::DoNotOptimize(this); }
};

void Frame(benchmark::State& state) {
  const host::TempDirectory dir("plumvale-bench");
  {
    host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                        host::HeadlessBackends());
    for (int64_t i = 0; i < state.range(0); ++i) host::CreateObject("idle").AddComponent<Idle>();
    engine.RunFrames(10);
    for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
  }
}
BENCHMARK(Frame)->Name("EngineFrame/behaviours")->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
