// The cost of the engine's frame loop itself: an empty frame, and a frame with a few hundred
// idle behaviours, headless.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/Behaviour.h"
#include "host/Engine.h"
#include "host/World.h"

namespace {

std::filesystem::path ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "plumvale-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

class Idle : public host::Behaviour {
 public:
  void Update() override { benchmark::DoNotOptimize(this); }
  void FixedUpdate() override { benchmark::DoNotOptimize(this); }
};

void Frame(benchmark::State& state) {
  const auto dir = ScratchDir();
  {
    host::Engine engine(host::EngineConfig{.dataDir = dir, .seed = 1});
    for (int64_t i = 0; i < state.range(0); ++i) host::CreateObject("idle").AddComponent<Idle>();
    engine.RunFrames(10);
    for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(Frame)->Name("EngineFrame/behaviours")->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
