// The physics step on the reference pile (bench/data/physics-scene.json, or --scene FILE of the
// same format), built from the engine's own components: a MeshCollider hull and a
// Rigidbody per body, BoxColliders for the ground and walls. Three phases per pile size:
//   PhysicsStep/settling/N  steps 0..250 (the drop, 5 s)
//   PhysicsStep/settled/N   steps 250..750 (10 s at rest, the last bodies falling asleep)
//   PhysicsStep/asleep/N    1000 steps after those 750, every body asleep: what a still board
//                           costs (fails when a body is still awake)
// Each reports the mean time of one step (PhysicsWorld::Step plus the trigger pass, which is
// what the engine runs after every fixed step) as the counter ms_per_step, and fails when a
// body ends outside the box or below y = -0.5. Run it on one core: taskset -c 2 physics_bench.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Collider.h"
#include "host/Engine.h"
#include "host/PhysicsWorld.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "tests/support/TempDir.h"

namespace {

using host::Quat;
using host::Vec3;

constexpr int SETTLING_STEPS = 250;
constexpr int SETTLED_STEPS = 500;
constexpr int ASLEEP_STEPS = 1000;
constexpr float STEP = 0.02f;

std::string g_scenePath = PLUMVALE_BENCH_DATA_DIR "/physics-scene.json";

struct BoxDef {
  Vec3 center;
  Vec3 halfExtents;
};

struct PileScene {
  std::vector<Vec3> points;
  std::vector<BoxDef> boxes;  // ground first, then walls
  std::vector<std::pair<Vec3, Quat>> bodies;
};

Vec3 ReadVec3(const nlohmann::json& j) {
  return Vec3(j[0], j[1], j[2]);
}

const PileScene& Scene() {
  static const PileScene scene = [] {
    std::ifstream in(g_scenePath);
    if (!in) throw std::runtime_error(g_scenePath + ": cannot be read");
    const nlohmann::json j = nlohmann::json::parse(in);
    PileScene s;
    for (const auto& p : j.at("points")) s.points.push_back(ReadVec3(p));
    s.boxes.push_back(
        {ReadVec3(j.at("ground").at("center")), ReadVec3(j.at("ground").at("halfExtents"))});
    for (const auto& w : j.at("walls")) {
      s.boxes.push_back({ReadVec3(w.at("center")), ReadVec3(w.at("halfExtents"))});
    }
    for (const auto& b : j.at("bodies")) {
      const auto& q = b.at("q");  // x, y, z, w
      s.bodies.emplace_back(ReadVec3(b.at("p")), glm::normalize(Quat(q[3], q[0], q[1], q[2])));
    }
    return s;
  }();
  return scene;
}

// One engine with the first `count` bodies of the scene, mass 1, drag 0.05 /s.
class Pile {
 public:
  explicit Pile(int count) {
    const PileScene& s = Scene();
    for (const BoxDef& box : s.boxes) {
      host::SceneObject& o = host::CreateObject("Box");
      o.GetTransform().SetPosition(box.center);
      o.AddComponent<host::BoxCollider>(host::BoxColliderDef{.size = box.halfExtents * 2.0f});
    }
    for (int i = 0; i < count && i < static_cast<int>(s.bodies.size()); ++i) {
      host::SceneObject& o = host::CreateObject("Body");
      o.GetTransform().SetPositionAndRotation(s.bodies[i].first, s.bodies[i].second);
      o.AddComponent<host::MeshCollider>(host::MeshColliderDef{.points = s.points});
      bodies_.push_back(
          &o.AddComponent<host::Rigidbody>(host::RigidbodyDef{.mass = 1.0f, .drag = 0.05f}));
    }
  }

  // Steps `count` times; seconds spent.
  double Run(int count) {
    host::PhysicsWorld& physics = engine_.GetPhysics();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
      physics.Step(STEP);
      physics.DispatchTriggerStays();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  // Empty when every body is inside the box and above y = -0.5.
  std::string Problem() const {
    const BoxDef& ground = Scene().boxes[0];
    for (const host::Rigidbody* b : bodies_) {
      const Vec3 p = b->Position();
      if (p.y < -0.5f || std::abs(p.x - ground.center.x) > ground.halfExtents.x ||
          std::abs(p.z - ground.center.z) > ground.halfExtents.z) {
        return "a body left the box: " + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
               std::to_string(p.z);
      }
    }
    return {};
  }

  float FastestSpeed() const {
    float fastest = 0.0f;
    for (const host::Rigidbody* b : bodies_)
      fastest = std::max(fastest, glm::length(b->Velocity()));
    return fastest;
  }

  host::PhysicsWorld::Stats Stats() { return engine_.GetPhysics().GetStats(); }

 private:
  testing_support::TempDir dir_;
  host::Engine engine_{host::EngineConfig{.dataDir = dir_.Path(), .seed = 1},
                       host::HeadlessBackends()};
  std::vector<host::Rigidbody*> bodies_;
};

// One iteration is a fixed protocol: REPEATS piles, each built and (for the settled phase)
// dropped untimed, then the phase's steps timed. The pile is deterministic, so the repeats
// only smooth out the machine's noise.
constexpr int REPEATS = 3;

void Phase(benchmark::State& state, int untimedSteps, int timedSteps, bool asleep = false) {
  const int count = static_cast<int>(state.range(0));
  double seconds = 0.0;
  int64_t steps = 0;
  std::unique_ptr<Pile> pile;
  for (auto _ : state) {
    for (int r = 0; r < REPEATS; ++r) {
      state.PauseTiming();
      pile.reset();
      pile = std::make_unique<Pile>(count);
      pile->Run(untimedSteps);
      if (asleep && pile->Stats().awakeBodies != 0) {
        state.SkipWithError("the pile is not asleep after the settled phase");
        return;
      }
      state.ResumeTiming();
      seconds += pile->Run(timedSteps);
      steps += timedSteps;
    }
  }
  state.counters["ms_per_step"] = seconds * 1e3 / static_cast<double>(steps);
  const host::PhysicsWorld::Stats stats = pile->Stats();
  state.counters["awake_at_end"] = stats.awakeBodies;
  state.counters["fastest_at_end"] = pile->FastestSpeed();  // m/s
  if (const std::string problem = pile->Problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
  }
}

void Settling(benchmark::State& state) {
  Phase(state, 0, SETTLING_STEPS);
}
void Settled(benchmark::State& state) {
  Phase(state, SETTLING_STEPS, SETTLED_STEPS);
}
void Asleep(benchmark::State& state) {
  Phase(state, SETTLING_STEPS + SETTLED_STEPS, ASLEEP_STEPS, true);
}

BENCHMARK(Settling)
    ->Name("PhysicsStep/settling")
    ->Arg(60)
    ->Arg(180)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Settled)
    ->Name("PhysicsStep/settled")
    ->Arg(60)
    ->Arg(180)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Asleep)
    ->Name("PhysicsStep/asleep")
    ->Arg(60)
    ->Arg(180)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // --scene FILE (or --scene=FILE) is ours; the rest goes to the benchmark library. Each
  // iteration is a whole protocol, so one is enough unless --benchmark_min_time asks for more.
  std::vector<char*> args;
  static char oneRun[] = "--benchmark_min_time=0.000001";
  bool minTimeGiven = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_min_time", 20) == 0) minTimeGiven = true;
    if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
      g_scenePath = argv[++i];
    } else if (std::strncmp(argv[i], "--scene=", 8) == 0) {
      g_scenePath = argv[i] + 8;
    } else {
      args.push_back(argv[i]);
    }
  }
  try {
    Scene();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "physics_bench: %s\n", e.what());
    return 1;
  }
  if (!minTimeGiven) args.insert(args.begin() + 1, oneRun);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
