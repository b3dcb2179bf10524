#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/GameMode.h"
#include "core/SceneController.h"
#include "host/Event.h"
#include "host/Math.h"
#include "host/Ref.h"
#include "host/Routine.h"

class GamePlayStarSystem;
class Item;
class Hole;
class PairTutorial;
class PlayPages;
class PointingHand;
class PowerUpManager;
class SlotsManager;
class StarCombo;
class TornadoSystem;
namespace host {
class SceneObject;
}

enum class GameState {
  Intro = 0,
  GamePlay = 1,
  PowerUpShop = 2,
  Win = 3,
  MaxMoves = 4,
  GameOver = 5,
  OutOfTime = 6
};

// The state as the tools print it: "intro", "playing", "power_up_shop", "won", "out_of_moves",
// "game_over", "out_of_time".
constexpr const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::Intro:
      return "intro";
    case GameState::GamePlay:
      return "playing";
    case GameState::PowerUpShop:
      return "power_up_shop";
    case GameState::Win:
      return "won";
    case GameState::MaxMoves:
      return "out_of_moves";
    case GameState::GameOver:
      return "game_over";
    case GameState::OutOfTime:
      return "out_of_time";
  }
  return "unknown";
}

enum class PowerUp { Lamp = 0, Tornado = 1 };

enum class RiroEaseMode { Linear = 0, CubicIn = 1, CubicOut = 2, CubicInOut = 3 };

// What the win worked out, as handed to the win page.
struct WinReward {
  int32_t levelIndex = 0;
  int32_t coinReward = 0;
  int32_t total = 0;
  int32_t moves = 0;  // the time bonus in coins
  bool haveCoinMove = false;
  int32_t starCount = 0;
};

// The controller of the play scene and the referee of one level: builds the level in the
// current mode, drops the items, counts moves and the clock, hands taps to the hole or the
// slot bar, records matches, decides the win and its reward.
class GamePlay : public SceneController {
 public:
  // One item kind of the running level.
  struct Match {
    int32_t ID = 0;
    std::vector<host::Ref<Item>> Items;  // 2 in mode Normal, 3 in mode Tripple
    bool IsDone = false;
  };

  static GamePlay* Instance() { return _instance; }

  std::vector<Match> Matches;
  float ItemsReserveSpeed = 10.0f;  // authored in the scene
  float ItemsFollowSpeed = 15.0f;
  float ItemsGrabSpeed = 10.0f;
  GameState CurrentState = GameState::Intro;
  Hole* m_hole = nullptr;
  SlotsManager* m_slots = nullptr;
  ::StarCombo* StarCombo = nullptr;  // the combo bar beside the star board
  GamePlayStarSystem* _starSystem = nullptr;
  ::PowerUpManager* PowerUpManager = nullptr;  // the lamp and tornado buttons
  TornadoSystem* _tornado = nullptr;
  host::SceneObject* DeckImage = nullptr;  // the board picture, shown only in mode Normal
  // The clock and the pages that end a level or sell a second chance; none in a scene built
  // without them, where those steps do nothing.
  host::Ref<PlayPages> Pages;
  // The lessons of the first level: they remove themselves when done or not needed.
  host::Ref<PairTutorial> TutorialClass;        // mode Normal: pages and a glow
  host::Ref<PointingHand> Tutorial2Class_hand;  // mode Tripple: the hand until the first tap
  float SpawnHeight = 2.0f;
  bool IsPuase = false;
  bool IsTutorial = false;
  bool IsTutorialMode2 = false;
  int32_t mathedCount = 0;
  float _gameTime = 0.0f;
  bool _goldenTimeIsOver = false;
  host::Vec3 gravityTemp{0.0f, -9.81f, 0.0f};
  int32_t MaxMove = 0;
  int32_t moveCount = 0;
  bool SlotsInWork = false;
  host::RoutineId PlayerMoved_Wait;
  std::vector<host::Vec3> _tutorialPlaces;
  int32_t _tutorialIndexItems = 0;
  // The reward of the last win (what the win page shows), once there is one.
  WinReward LastWin;
  bool HasWon = false;

  GamePlay() { SceneType = SceneEnum::GamePlay; }

  host::Event<>& onMakeMove() { return _onMakeMove; }
  Hole* HoleRefrence() const { return m_hole; }
  float GetTime() const { return _gameTime; }
  int32_t GetMoves() const { return MaxMove - moveCount; }
  bool CanMove() const { return moveCount < MaxMove; }

  void Init();
  void StartGame();
  void TapOnItem(Item* i1);
  void PlayerMoved(Item* item);
  void ItemMatched(int32_t index, const host::Vec3& p);
  void GoGameOver();
  void OutOfTime();
  void OpenPowerUpShop(PowerUp pType);
  // The other item of a pair, or null.
  Item* GetSisterItem(Item* i1) const;

  // The power-ups' actions (the buttons check, spend and call them).
  bool CanUseLamp() const;
  // The lamp: completes the pair in the hole, or brings a whole pair (mode Normal); sends the
  // missing items of the kind the bar holds most of, or a whole triple, into the bar (mode
  // Tripple).
  void PowerUp_MakeRandomMatch();
  // The first kind of the level's list not matched yet, or -1.
  int32_t getRandomItem() const;
  bool CanUseTornado() const;
  void PowerUp_Tornado();
  // Runs the star board down to 0 over t seconds, then calls `end`.
  void StarBoardGoZero(float t, std::function<void()> end);
  void GetOutSlots();
  void ResetGame();

  // What the pages call when they close or sell a second chance.
  void OutOfMovesPage_Closed();
  void OutOfTimePage_Closed();
  void OutOfMovesPage_OnBuyDone();
  void OutOfTimePage_OnBuyDone();
  void PowerUpPage_OnBuyDone();

  // Seconds left as the clock shows them: the nearest whole number, halves to even.
  int32_t ShownSeconds() const { return host::RoundToInt(_gameTime); }

  // The running level is marked as a tutorial in the catalogue: fixed drop places, no clock.
  static bool IsTutorialLevel();

  static std::string GetTimeString(int32_t totalSeconds);
  static float GetEaseFlow(float flow, RiroEaseMode ease);
  // The level clock for k (6 in mode Tripple, else 4) and N pair kinds: 30 × ⌈k × N / 30⌉ s.
  static float GameTimeFor(GameMode mode, size_t pairKinds);

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  void StartStep() override;

 private:
  bool CanGetRewardCoin() const;
  void WinCheck();
  void goToWin();
  void calculateGameTime();
  std::vector<host::Vec3> getRandomSpotes(int count);
  host::Vec3 getRandomSpot();
  void BuildMatch(int32_t id, const std::string& templateName,
                  const std::vector<host::Vec3>& spots);
  host::Routine OutOfMovesWait();
  // The out-of-moves and game-over pages go at a win, without their close steps.
  void HideSecondChancePages();

  host::Event<> _onMakeMove;
  static inline GamePlay* _instance = nullptr;
};
