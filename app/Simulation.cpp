#include "app/Simulation.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/GameScenes.h"
#include "app/MenuScene.h"
#include "app/PageBot.h"
#include "core/GamePlay.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "host/DataDir.h"
#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Files.h"
#include "host/PrefStore.h"
#include "host/Resources.h"
#include "host/TempDirectory.h"
#include "host/Time.h"
#include "host/backends/Backends.h"
#include "screens/CoinSystem.h"
#include "services/ServiceStartup.h"
#include "services/analytics/JsonlClient.h"

namespace plumvale {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
// Seconds of game time on the menu after the level, for the reward's coins to land.
constexpr double SETTLE_SECONDS = 2.0;

// Appends every client file of `from` to the file of the same name in `into` (made when
// missing), each whole, so that runs ending at once in other processes never interleave
// their lines. A file that cannot be read or written is skipped.
void AppendAnalytics(const std::filesystem::path& from, const std::filesystem::path& into) {
  std::error_code error;
  if (!std::filesystem::is_directory(from, error)) return;
  std::filesystem::create_directories(into, error);
  for (const auto& entry : std::filesystem::directory_iterator(from, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::optional<std::string> text = host::Files::ReadText(entry.path());
    if (!text || text->empty()) continue;
    Brindle::Analytics::JsonlClient::AppendWhole(into / entry.path().filename(), *text);
  }
}

bool Lost(GameState state) {
  return state == GameState::MaxMoves || state == GameState::OutOfTime ||
         state == GameState::GameOver;
}

int32_t Balance() {
  return CoinSystem::Instance() != nullptr ? CoinSystem::Instance()->Coin() : 0;
}

// The wallet's balance, read from the store only after the wallet stored one: a read is a
// store transaction, which every frame of a run paid for.
class WalletWatch {
 public:
  int32_t Balance() {
    const CoinSystem* wallet = CoinSystem::Instance();
    if (wallet != wallet_ || CoinSystem::Writes() != writes_) {
      wallet_ = wallet;
      writes_ = CoinSystem::Writes();
      balance_ = wallet->Coin();
    }
    return balance_;
  }

 private:
  const CoinSystem* wallet_ = nullptr;
  uint64_t writes_ = 0;
  int32_t balance_ = 0;
};

}  // namespace

RunResult PlayLevel(int32_t level, GameMode mode, const SimulationSettings& settings) {
  const auto wallStart = std::chrono::steady_clock::now();
  const host::TempDirectory dataDir("plumvale-sim");  // an empty data directory per run
  host::Resources::SetContentRoot(host::ResolveContentDir(settings.contentDir));

  RunResult run;
  run.level = level;
  run.mode = mode;
  run.result = "stalled";
  std::optional<std::string> dataError;  // the content that did not load, which ends the run
  {
    // The run's store is thrown away with it: it syncs nothing to disk.
    host::Engine engine(host::EngineConfig{.dataDir = dataDir.Path(),
                                           .seed = settings.seed,
                                           .prefsDurability = host::PrefDurability::ThrowAway,
                                           .keepDataErrors = true},
                        host::HeadlessBackends());
    const Brindle::ServiceStartup services(engine);  // as the program starts it
    // A player who has reached the level in this mode: the menu offers it (level 1: a new
    // player, whom the start-up scene sends straight into it).
    host::Prefs::SetInt(MainManager::CURRENT_MODE_KEY, static_cast<int32_t>(mode));
    host::Prefs::SetInt(LevelDataBase::CURRENT_LEVEL_KEY, level - 1);
    // Whose plant field has grown on earlier visits: the map offers the level at once, with no
    // growth sweep ahead of it.
    StorePlantFieldGrown();
    RegisterGameScenes(engine.Scenes());
    engine.Scenes().LoadFirstScene();

    BotSettings botSettings = settings.bot;
    botSettings.seed = settings.seed;
    Bot bot(botSettings);
    PageBot pages(PageBot::Settings{.buy = settings.buy});
    bool played = false;   // the level's play scene has been up
    double leftAt = -1.0;  // game time the play scene went, -1 while it is up
    int32_t balance = -1;  // the wallet as last seen, -1 before the wallet exists
    WalletWatch wallet;
    while (host::Time::TimeExact() < settings.maxSimulatedSeconds) {
      if (engine.DataErrorCaught()) break;
      const GamePlay* session = GamePlay::Instance();
      if (session != nullptr) {
        played = true;
        const GameState state = session->CurrentState;
        if (run.timeLimit == 0.0f && state == GameState::GamePlay)
          run.timeLimit = session->_gameTime;
        if (session->HasWon) {
          run.result = "won";
        } else if (Lost(state)) {
          run.result = GameStateName(state);
        }
        run.timeLeft = session->_gameTime;
        run.moveLimit = session->MaxMove;
        run.movesUsed = session->moveCount;
        run.matches = session->mathedCount;
        run.stars = session->LastWin.starCount;
        run.coins = session->LastWin.total;
      } else if (played && leftAt < 0.0) {
        leftAt = host::Time::TimeExact();
      }
      if (CoinSystem::Instance() != nullptr) {
        const int32_t now = wallet.Balance();
        if (balance >= 0 && now < balance)
          (played ? run.coinsSpent : run.coinsPaid) += balance - now;
        if (balance >= 0 && now > balance) run.coinsWon += now - balance;
        balance = now;
      }
      if (leftAt >= 0.0) {
        // Back on the menu: the run is over once the reward's coins have landed.
        if (host::Time::TimeExact() - leftAt >= SETTLE_SECONDS) break;
      } else if (!pages.Step() && session != nullptr) {
        bot.Step();
      }
      engine.RunFrame(FRAME);
    }
    run.balance = Balance();
    run.purchases = pages.Purchases();
    run.lampsUsed = bot.LampsUsed();
    run.tornadosUsed = bot.TornadosUsed();
    run.wrongPicks = bot.WrongPicks();
    run.simulatedSeconds = host::Time::TimeExact();
    dataError = engine.DataErrorCaught();
  }
  if (settings.keepAnalyticsIn)
    AppendAnalytics(dataDir.Path() / Brindle::Analytics::JsonlClient::DIRECTORY_NAME,
                    *settings.keepAnalyticsIn / Brindle::Analytics::JsonlClient::DIRECTORY_NAME);
  if (dataError) throw host::DataError(*dataError);
  run.wallMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
          .count();
  return run;
}

}  // namespace plumvale
