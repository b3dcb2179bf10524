// Whole headless frames of the largest level of the shipped catalogue in mode Tripple (the one
// with the most TrippleItems): game logic plus physics, started as `plumvale sim` starts a level
// (a returning player boots into the menu, then the level is played), with the items left to
// settle for a few seconds first.
//   Frame/idle     nobody touches the board
//   Frame/playing  the bot taps at its usual pace (its own look at the board is not timed)
//   Frame/kinds/MODE/N  the bot plays level 1 of a generated catalogue that drops N kinds (3 N
//                       items in mode Tripple, 2 N in mode Normal): how a frame scales with the
//                       board; bot_ms is the mean cost of the bot's turn (its look at the board
//                       included), which a simulated run pays on top of every frame
//   Frame/tornado  the tornado runs over the pile (the first 4 s of its run): the force field
//                  on every item in its volume, the whirlwind moving along its path
// Each iteration is one engine.RunFrame(1/60 s); the counters give the median, the 90th
// percentile and the mean of the individually timed frames, in milliseconds (ms_per_frame is
// the median).
//   StartToInteractive  engine built → play scene in state GamePlay (intro over), in ms; the
//                       first run in a process also builds the item kinds' meshes and hulls and
//                       reads the authored data (first_ms), later runs find them cached.
// Run it on one core: taskset -c 2 frame_bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/GameScenes.h"
#include "app/LevelStart.h"
#include "core/GamePlay.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "core/SlotsManager.h"
#include "core/TornadoSystem.h"
#include "host/DataDir.h"
#include "host/Engine.h"
#include "host/PhysicsWorld.h"
#include "host/PrefStore.h"
#include "host/Resources.h"
#include "host/backends/Backends.h"
#include "screens/pages/Tutorial.h"
#include "screens/pages/TutorialMode2.h"
#include "tests/support/ManyKinds.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float FRAME = 1.0f / 60.0f;
constexpr int SETTLE_FRAMES = 180;   // 3 s of falling and rolling before the timing starts
constexpr int TIMED_FRAMES = 600;    // 10 s of play
constexpr int TORNADO_FRAMES = 240;  // 4 s, within one run of the tornado

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0.0;
  const auto nth = samples.begin() + static_cast<std::ptrdiff_t>(fraction * (samples.size() - 1));
  std::nth_element(samples.begin(), nth, samples.end());
  return *nth;
}

// Peak resident memory of the process so far, MiB (VmHWM).
double PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

int32_t LargestTrippleLevel() {
  host::Resources::SetContentRoot(host::ResolveContentDir(std::nullopt));
  const auto& catalogue = host::Resources::Load<LevelDataBase>(LevelDataBase::RESOURCE_PATH);
  int32_t best = 0;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    if (catalogue.Levels[static_cast<size_t>(i)].TrippleItems.size() >
        catalogue.Levels[static_cast<size_t>(best)].TrippleItems.size()) {
      best = i;
    }
  }
  return best;
}

// One engine with the level started, as the program's --level starts it, over the shipped
// content or the given content root.
class LevelSession {
 public:
  LevelSession(int32_t level, uint64_t seed, GameMode mode = GameMode::Tripple,
               const std::optional<std::filesystem::path>& content = std::nullopt) {
    host::Resources::SetContentRoot(host::ResolveContentDir(content));
    engine_ = std::make_unique<host::Engine>(
        host::EngineConfig{.dataDir = dir_.Path(), .seed = seed}, host::HeadlessBackends());
    // A player past both lessons: the lessons' pages hold the triple bar's taps until read, and
    // these frames time play.
    Tutorial::SetIsDone(true);
    TutorialMode2::SetIsDone(true);
    plumvale::RegisterGameScenes(engine_->Scenes());
    plumvale::StartLevelOnceMenuIsUp(level + 1, mode);
    engine_->Scenes().LoadFirstScene();
    for (int frame = 0; frame < 600; ++frame) {
      const GamePlay* session = GamePlay::Instance();
      if (session != nullptr && session->CurrentState == GameState::GamePlay) break;
      engine_->RunFrame(FRAME);
      ++frames_;
    }
  }
  ~LevelSession() { engine_.reset(); }

  host::Engine& Engine() { return *engine_; }
  bool Interactive() const {
    return GamePlay::Instance() != nullptr &&
           GamePlay::Instance()->CurrentState == GameState::GamePlay;
  }
  int FramesToInteractive() const { return frames_; }

 private:
  testing_support::TempDir dir_;
  std::unique_ptr<host::Engine> engine_;
  int frames_ = 0;
};

size_t ItemCount() {
  size_t count = 0;
  for (const GamePlay::Match& match : GamePlay::Instance()->Matches) count += match.Items.size();
  return count;
}

enum class Play { Idle, Bot, Tornado };

void TimeFrames(benchmark::State& state, LevelSession& session, int32_t level, Play play) {
  const bool botPlays = play == Play::Bot;
  if (!session.Interactive()) {
    state.SkipWithError("the level never became interactive");
    return;
  }
  const size_t items = ItemCount();
  session.Engine().RunFrames(SETTLE_FRAMES, FRAME);
  plumvale::Bot bot;
  if (play == Play::Tornado) {
    GamePlay::Instance()->PowerUp_Tornado();
    if (!GamePlay::Instance()->_tornado->IsActive()) {
      state.SkipWithError("the tornado did not start");
      return;
    }
  }
  std::vector<double> samples;
  samples.reserve(TIMED_FRAMES);
  double botMs = 0.0;
  double awakeSum = 0.0;
  for (auto _ : state) {
    if (botPlays) {
      const auto turn = Clock::now();
      bot.Step();
      botMs += Milliseconds(Clock::now() - turn);
    }
    const auto start = Clock::now();
    session.Engine().RunFrame(FRAME);
    const double ms = Milliseconds(Clock::now() - start);
    state.SetIterationTime(ms / 1000.0);
    samples.push_back(ms);
    awakeSum += session.Engine().GetPhysics().GetStats().awakeBodies;
  }
  double sum = 0.0;
  for (double ms : samples) sum += ms;
  state.counters["ms_per_frame"] = Percentile(samples, 0.5);
  state.counters["p90_ms"] = Percentile(samples, 0.9);
  state.counters["mean_ms"] = samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
  state.counters["items"] = static_cast<double>(items);
  state.counters["level"] = level + 1;
  state.counters["taps"] = bot.Taps();
  state.counters["bot_ms"] = samples.empty() ? 0.0 : botMs / static_cast<double>(samples.size());
  state.counters["matches"] = GamePlay::Instance()->mathedCount;
  state.counters["peak_rss_mib"] = PeakResidentMiB();
  state.counters["awake"] = samples.empty() ? 0.0 : awakeSum / static_cast<double>(samples.size());
  if (GamePlay::Instance()->CurrentState != GameState::GamePlay) {
    state.SkipWithError("the level ended during the timed frames");
  }
}

void BM_FrameIdle(benchmark::State& state) {
  const int32_t level = LargestTrippleLevel();
  LevelSession session(level, 1);
  TimeFrames(state, session, level, Play::Idle);
}

void BM_FramePlaying(benchmark::State& state) {
  const int32_t level = LargestTrippleLevel();
  LevelSession session(level, 1);
  TimeFrames(state, session, level, Play::Bot);
}

void BM_FrameTornado(benchmark::State& state) {
  const int32_t level = LargestTrippleLevel();
  LevelSession session(level, 1);
  TimeFrames(state, session, level, Play::Tornado);
}

// range(0): the kinds of the level.
void TimeKinds(benchmark::State& state, GameMode mode) {
  const testing_support::ManyKinds content(static_cast<int32_t>(state.range(0)));
  LevelSession session(0, 1, mode, content.Root());
  TimeFrames(state, session, 0, Play::Bot);
}

// Levels of 100 to 400 kinds, each timed over the usual frames.
void KindsRuns(benchmark::internal::Benchmark* b) {
  for (int kinds : {100, 200, 300, 400}) b->Arg(kinds);
  b->Iterations(TIMED_FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void BM_StartToInteractive(benchmark::State& state) {
  const int32_t level = LargestTrippleLevel();
  std::vector<double> samples;
  int frames = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto session = std::make_unique<LevelSession>(level, 1);
    const double ms = Milliseconds(Clock::now() - start);
    if (!session->Interactive()) {
      state.SkipWithError("the level never became interactive");
      return;
    }
    frames = session->FramesToInteractive();
    state.SetIterationTime(ms / 1000.0);
    samples.push_back(ms);
    session.reset();  // not timed: manual time is what SetIterationTime says
  }
  state.counters["first_ms"] = samples.empty() ? 0.0 : samples.front();
  if (samples.size() > 1) samples.erase(samples.begin());
  state.counters["warm_median_ms"] = Percentile(samples, 0.5);
  state.counters["frames"] = frames;
}

}  // namespace

// First, so that its first run is a cold start.
BENCHMARK(BM_StartToInteractive)
    ->Name("StartToInteractive")
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameIdle)
    ->Name("Frame/idle")
    ->Iterations(TIMED_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePlaying)
    ->Name("Frame/playing")
    ->Iterations(TIMED_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTornado)
    ->Name("Frame/tornado")
    ->Iterations(TORNADO_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TimeKinds, Tripple, GameMode::Tripple)
    ->Name("Frame/kinds/Tripple")
    ->Apply(KindsRuns);
BENCHMARK_CAPTURE(TimeKinds, Normal, GameMode::Normal)
    ->Name("Frame/kinds/Normal")
    ->Apply(KindsRuns);
BENCHMARK_MAIN();
