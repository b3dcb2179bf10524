#include "app/Simulation.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/GameScenes.h"
#include "app/LevelStart.h"
#include "core/GamePlay.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "host/DataDir.h"
#include "host/Engine.h"
#include "host/Errors.h"
#include "host/PrefStore.h"
#include "host/Resources.h"
#include "host/TempDirectory.h"
#include "host/Time.h"
#include "host/backends/Backends.h"

namespace plumvale {
namespace {

// How a run ended: its final state, or "stalled" when it never reached one.
const char* Outcome(GameState state) {
  const bool final = state == GameState::Win || state == GameState::MaxMoves ||
                     state == GameState::OutOfTime || state == GameState::GameOver;
  return final ? GameStateName(state) : "stalled";
}

}  // namespace

RunResult PlayLevel(int32_t level, GameMode mode, const SimulationSettings& settings) {
  const auto wallStart = std::chrono::steady_clock::now();
  const host::TempDirectory dataDir("plumvale-sim");  // an empty data directory per run
  host::Resources::SetContentRoot(host::ResolveContentDir(settings.contentDir));

  RunResult run;
  run.level = level;
  run.mode = mode;
  std::optional<std::string> dataError;  // the content that did not load, which ends the run
  {
    // The run's store is thrown away with it: it syncs nothing to disk.
    host::Engine engine(host::EngineConfig{.dataDir = dataDir.Path(),
                                           .seed = settings.seed,
                                           .prefsDurability = host::PrefDurability::ThrowAway,
                                           .keepDataErrors = true},
                        host::HeadlessBackends());
    RegisterGameScenes(engine.Scenes());
    StartLevelOnceMenuIsUp(level, mode);
    engine.Scenes().LoadFirstScene();

    constexpr float FRAME = 1.0f / 60.0f;
    Bot bot(settings.bot);
    while (host::Time::TimeExact() < settings.maxSimulatedSeconds) {
      if (engine.DataErrorCaught()) break;
      const GamePlay* session = GamePlay::Instance();
      if (session != nullptr) {
        const GameState state = session->CurrentState;
        if (session->HasWon || state == GameState::MaxMoves || state == GameState::OutOfTime ||
            state == GameState::GameOver) {
          break;
        }
        if (run.timeLimit == 0.0f && state == GameState::GamePlay)
          run.timeLimit = session->_gameTime;
        bot.Step();
      }
      engine.RunFrame(FRAME);
    }
    if (const GamePlay* session = GamePlay::Instance()) {
      run.result = session->HasWon ? "won" : Outcome(session->CurrentState);
      run.timeLeft = session->_gameTime;
      run.moveLimit = session->MaxMove;
      run.movesUsed = session->moveCount;
      run.matches = session->mathedCount;
      run.stars = session->LastWin.starCount;
      run.coins = session->LastWin.total;
    } else {
      run.result = "stalled";
    }
    run.simulatedSeconds = host::Time::TimeExact();
    dataError = engine.DataErrorCaught();
  }
  if (dataError) throw host::DataError(*dataError);
  run.wallMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
          .count();
  return run;
}

}  // namespace plumvale
