/*
 * Runs one level of the play scene from building it to paying out the win. StartStep leads to
 * Init, which fills Matches for the current mode, takes gravity away and, after a short intro,
 * lets StartGame give it back and open play. Taps then go to the hole or the slot bar, and
 * finished matches come back through ItemMatched, whose WinCheck schedules goToWin. CurrentState
 * is the shared switch: Update runs the clock only in GamePlay, and each page that interrupts the
 * level sets its own state and hands GamePlay back when it closes with play still possible. An
 * item's ID is its match's position in Matches, so that list must keep its build order for the
 * whole level.
 */
#include "core/GamePlay.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/AdEvents.h"
#include "analytics/LogManager.h"
#include "core/CameraManager.h"
#include "core/Core.h"
#include "core/GamePlayStarSystem.h"
#include "core/Hole.h"
#include "core/Informations.h"
#include "core/Item.h"
#include "core/ItemPrefab.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/PlayPages.h"
#include "core/PlayTutorials.h"
#include "core/PowerUpManager.h"
#include "core/Scenes.h"
#include "core/SlotsManager.h"
#include "core/StarChest.h"
#include "core/StarCombo.h"
#include "core/TornadoSystem.h"
#include "host/Engine.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/Math.h"
#include "host/Physics.h"
#include "host/Prefab.h"
#include "host/Random.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "screens/CoinSystem.h"
#include "screens/MusicManager.h"
#include "screens/SfxsManager.h"

void GamePlay::OnCreate() {
  _instance = this;
}

void GamePlay::OnDestroy() {
  // The pages' buy handlers are member calls on this controller; they go with it.
  if (PlayPages* p = Pages.Get()) {
    p->PowerUpPage_OnBuyDone().Remove(this, &GamePlay::PowerUpPage_OnBuyDone);
    p->OutOfMovesPage_OnBuyDone().Remove(this, &GamePlay::OutOfMovesPage_OnBuyDone);
    p->OutOfTimePage_OnBuyDone().Remove(this, &GamePlay::OutOfTimePage_OnBuyDone);
  }
  // Cleared only when it still points here, so a controller destroyed after its successor was
  // created leaves the successor registered.
  if (_instance == this) _instance = nullptr;
}

void GamePlay::StartStep() {
  if (Core::Instance() == nullptr) {
    // Not recorded as the scene to come back to: the player lands in the first scene.
    Scenes::Load(SceneEnum::Core, true);
    return;
  }
  if (Plumvale::LogManager* log = Plumvale::LogManager::Instance()) {
    log->SetScreenState(Plumvale::ScreenState::GameScreen);
    log->UpdateGameCount();
    log->LogGameStart(Plumvale::GameMode::Normal);
  }
  if (MusicManager* music = MusicManager::Instance()) music->PlayMusic(MusicType::Game);
  Init();
  if (Plumvale::LogManager* log = Plumvale::LogManager::Instance())
    log->LogAppLaunch(Plumvale::AppLaunchType::Fresh);
}

// Needs both Core and MainManager, and falls back to the menu without them; later steps such as
// calculateGameTime and goToWin use MainManager without testing it again.
void GamePlay::Init() {
  if (Core::Instance() == nullptr || MainManager::Instance() == nullptr) {
    Scenes::Load(SceneEnum::Menu, true);
    return;
  }
  if (CoinSystem* wallet = CoinSystem::Instance()) wallet->SetState(VisibilityState::IsShowen);
  CurrentState = GameState::Intro;
  Matches.clear();
  const MainManager& manager = *MainManager::Instance();
  const LevelDataBase::Level& level = manager.CurrentLevel != nullptr
                                          ? *manager.CurrentLevel
                                          : LevelDataBase::Instance().At(manager.CurrentLevelIndex);
  const GameMode mode = MainManager::CurrentGameMode();
  int32_t k = 2;
  if (mode == GameMode::Normal) {
    for (size_t id = 0; id < level.Items.size(); ++id) {
      BuildMatch(static_cast<int32_t>(id), level.Items[id], getRandomSpotes(2));
    }
  } else if (mode == GameMode::Tripple) {
    k = 3;
    for (size_t id = 0; id < level.TrippleItems.size(); ++id) {
      BuildMatch(static_cast<int32_t>(id), level.TrippleItems[id], getRandomSpotes(3));
    }
  }
  mathedCount = 0;
  // One tap for each item plus five spare: 10 pairs give 2 × 10 + 5 = 25 moves, 10 triples give 3
  // × 10 + 5 = 35.
  MaxMove = k * static_cast<int32_t>(Matches.size()) + 5;
  calculateGameTime();

  if (mode == GameMode::Tripple) {
    // Each mode destroys the other mode's target. The pointer is cleared with it because it is a
    // plain pointer and the rest of the class tests it for null before use.
    if (m_hole != nullptr) m_hole->Destroy();
    m_hole = nullptr;
    if (m_slots != nullptr) m_slots->Active();
    if (DeckImage != nullptr) DeckImage->SetActive(false);
  } else {
    if (m_slots != nullptr) m_slots->Destroy();
    m_slots = nullptr;
    if (DeckImage != nullptr) DeckImage->SetActive(true);
  }
  if (_tornado != nullptr) _tornado->Deactive();
  if (PowerUpManager != nullptr) PowerUpManager->Init();
  if (PlayPages* p = Pages.Get()) {
    if (level.IsTutorial) {
      p->GameTimePage_Hide();
    } else {
      p->GameTimePage_Active();
    }
    // Removed first, so a second Init subscribes each handler once.
    p->PowerUpPage_OnBuyDone().Remove(this, &GamePlay::PowerUpPage_OnBuyDone);
    p->PowerUpPage_OnBuyDone().Add(this, &GamePlay::PowerUpPage_OnBuyDone);
    p->OutOfMovesPage_OnBuyDone().Remove(this, &GamePlay::OutOfMovesPage_OnBuyDone);
    p->OutOfMovesPage_OnBuyDone().Add(this, &GamePlay::OutOfMovesPage_OnBuyDone);
    p->OutOfTimePage_OnBuyDone().Remove(this, &GamePlay::OutOfTimePage_OnBuyDone);
    p->OutOfTimePage_OnBuyDone().Add(this, &GamePlay::OutOfTimePage_OnBuyDone);
  }
  HideBlackPage();

  // The items hang where they were made until the intro is over.
  gravityTemp = host::Physics::Gravity();
  // Gravity belongs to the whole physics world, so the old value is kept in gravityTemp first and
  // StartGame must run to restore it.
  host::Physics::SetGravity(host::Vec3(0.0f));
  Invoke(0.2f, [this] { StartGame(); });
}

// The id must equal the size of Matches at the time of the call, since ItemMatched and
// GetSisterItem use it as an index into that list. Init ensures this by clearing the list and
// counting up from 0.
void GamePlay::BuildMatch(int32_t id, const std::string& templateName,
                          const std::vector<host::Vec3>& spots) {
  Match match;
  match.ID = id;
  const host::Prefab& prefab = ItemPrefab::Get(templateName);
  for (size_t j = 0; j < spots.size(); ++j) {
    host::SceneObject& copy = host::Instantiate(prefab, spots[j]);
    // The name carries template, match and copy: the second copy of match 3 ends in "-3-1".
    copy.SetName(fmt::format("{}-{}-{}", templateName, id, j));
    Item* item = copy.GetComponent<Item>();
    item->Init(id, spots[j]);
    match.Items.emplace_back(item);
  }
  Matches.push_back(std::move(match));
}

// Gives the drop points for one match. A tutorial level uses up one authored place per match and
// wraps around at the end of the list, so with 3 places the fourth match gets the first place
// again. Other levels, and tutorials with no places authored, draw each point at random.
std::vector<host::Vec3> GamePlay::getRandomSpotes(int count) {
  std::vector<host::Vec3> spots;
  if (IsTutorialLevel() && !_tutorialPlaces.empty()) {
    const size_t index = static_cast<size_t>(_tutorialIndexItems) % _tutorialPlaces.size();
    host::Log::Info(fmt::format("Tutorial place {}", _tutorialIndexItems));
    const host::Vec3 p = _tutorialPlaces[index];
    if (count == 2) {
      // A pair lies 5 units apart around the place; a triple below uses steps of 1.5 with its
      // middle item on the place itself.
      spots = {p - host::Vec3(2.5f, 0, 0), p + host::Vec3(2.5f, 0, 0)};
    } else {
      spots = {p - host::Vec3(1.5f, 0, 0), p, p + host::Vec3(1.5f, 0, 0)};
    }
    ++_tutorialIndexItems;
    return spots;
  }
  for (int i = 0; i < count; ++i) spots.push_back(getRandomSpot());
  return spots;
}

host::Vec3 GamePlay::getRandomSpot() {
  host::Bounds area;
  if (const CameraManager* camera = CameraManager::Instance()) area = camera->AreaBound;
  const host::Vec3 c = area.center;
  const host::Vec3 s = area.Size();
  host::Random& random = host::Random::Shared();
  // Different heights spread the items' landing over time: a SpawnHeight of 2 gives heights from 2
  // to 10.
  const float y = random.Range(SpawnHeight, 5.0f * SpawnHeight);
  const float x = random.Range(c.x - s.x / 2.0f, c.x + s.x / 2.0f);
  // The third of the area nearest the player is left out. With the centre at 0 and a depth of 12,
  // the area runs from -6 to 6 and items drop between -2 and 6.
  const float z = random.Range(c.z - s.z / 6.0f, c.z + s.z / 2.0f);
  return host::Vec3(x, y, z);
}

float GamePlay::GameTimeFor(GameMode mode, size_t pairKinds) {
  const int k = mode == GameMode::Tripple ? 6 : 4;
  // Adding 29 before the integer division rounds up. In mode Normal 10 kinds give (40 + 29) / 30 =
  // 2 units, so 60 seconds; 0 kinds give 0 seconds.
  const int units = (k * static_cast<int>(pairKinds) + 29) / 30;  // ⌈k × N / 30⌉
  return 30.0f * static_cast<float>(units);
}

// Counts the pair list in both modes, so the clock of a Tripple level follows Items and not
// TrippleItems.
void GamePlay::calculateGameTime() {
  const MainManager* manager = MainManager::Instance();
  const size_t pairKinds =
      manager->CurrentLevel != nullptr ? manager->CurrentLevel->Items.size() : 0;
  _gameTime = GameTimeFor(MainManager::CurrentGameMode(), pairKinds);
}

// Ends the intro: the items start to fall, and the GamePlay state lets Update run the clock.
void GamePlay::StartGame() {
  host::Physics::SetGravity(gravityTemp);
  CurrentState = GameState::GamePlay;
  if (IsTutorial) {
    if (PairTutorial* tutorial = TutorialClass.Get()) tutorial->ShowFirstPage();
  }
  if (IsTutorialLevel() && !Matches.empty() && !Matches.back().Items.empty()) {
    if (PointingHand* hand = Tutorial2Class_hand.Get())
      hand->SetTarget(Matches.back().Items[0].Get());
  }
}

bool GamePlay::IsTutorialLevel() {
  const MainManager* manager = MainManager::Instance();
  return manager != nullptr && manager->CurrentLevel != nullptr &&
         manager->CurrentLevel->IsTutorial;
}

// The clock stands still in every state but GamePlay, so time spent on a page costs the player
// nothing. Tutorials do not use up time at all.
void GamePlay::Update() {
  if (CurrentState != GameState::GamePlay) return;
  if (!IsTutorial && !IsTutorialMode2 && !IsTutorialLevel()) {
    if (_gameTime > 0.0f) {
      _gameTime -= host::Time::DeltaTime();
    } else if (!_goldenTimeIsOver) {
      // The last subtraction can leave the clock slightly below zero; the next frame sets it to
      // exactly 0, and the flag makes this happen once.
      _goldenTimeIsOver = true;
      _gameTime = 0.0f;
    }
  }
  if (host::BuildInfo::IsDebug() && host::Input::GetKeyDown(host::Key::T)) GetOutSlots();
}

void GamePlay::TapOnItem(Item* i1) {
  if (i1 == nullptr) return;
  switch (MainManager::CurrentGameMode()) {
    case GameMode::Tripple:
      if (IsTutorialLevel()) {
        if (PointingHand* hand = Tutorial2Class_hand.Get()) hand->SetTarget(nullptr);
      }
      if (m_slots != nullptr) m_slots->TapOnItem(i1);
      return;
    case GameMode::Normal:
      // Tapping an item that is already reserved costs no move, though the hole still gets the
      // tap. The test comes before the hole's own handling, so it sees the item as it was when
      // tapped.
      if (!i1->IsReserved()) PlayerMoved(i1);
      if (m_hole != nullptr) m_hole->TapOnItem(i1);
      return;
  }
}

// Counts a move and, at the limit, starts the delayed out-of-moves step. A wait still pending is
// stopped first, so two never run side by side.
void GamePlay::PlayerMoved(Item* item) {
  if (PlayerMoved_Wait) {
    StopRoutine(PlayerMoved_Wait);
    PlayerMoved_Wait = {};
  }
  ++moveCount;
  // Raised after the count has changed, so a listener that reads GetMoves gets the new number.
  _onMakeMove.Invoke();
  if (moveCount == MaxMove) PlayerMoved_Wait = StartRoutine(OutOfMovesWait());
}

// The delay gives the last move time to complete a match. If that match wins the level, WinCheck
// has already set Win and the page stays away.
host::Routine GamePlay::OutOfMovesWait() {
  co_await host::WaitForSeconds{1.5f};
  // Forgotten before the routine ends, so a later PlayerMoved does not try to stop a routine that
  // is over.
  PlayerMoved_Wait = {};
  if (CurrentState == GameState::Win) co_return;
  CurrentState = GameState::MaxMoves;
  if (PlayPages* p = Pages.Get()) p->OutOfMovesPage_Active([this] { OutOfMovesPage_Closed(); });
}

void GamePlay::OutOfMovesPage_Closed() {
  // Equal counts mean that no moves were bought. At 25 of 25 the player leaves for the menu; after
  // buying 5 it is 25 of 30 and play goes on.
  if (MaxMove == moveCount) {
    Scenes::Load(SceneEnum::Menu, true);
  } else {
    CurrentState = GameState::GamePlay;
  }
}

void GamePlay::OutOfMovesPage_OnBuyDone() {
  MaxMove += Informations::Instance().MOVE_BUY_COUNT;
  // No move was made, but the same event tells listeners that the number of moves left has
  // changed.
  _onMakeMove.Invoke();
}

void GamePlay::OutOfTime() {
  // Also makes repeated calls harmless: the first one leaves GamePlay, so the page is opened once.
  if (CurrentState != GameState::GamePlay) return;
  CurrentState = GameState::OutOfTime;
  if (PlayPages* p = Pages.Get()) p->OutOfTimePage_Active([this] { OutOfTimePage_Closed(); });
}

void GamePlay::OutOfTimePage_Closed() {
  // The same test as the clock's: time is left when the shown seconds are above 0, so a give-up
  // with less than half a second on the clock leaves for the menu too.
  if (ShownSeconds() > 0) {
    CurrentState = GameState::GamePlay;
  } else {
    Scenes::Load(SceneEnum::Menu, true);
  }
}

void GamePlay::OutOfTimePage_OnBuyDone() {
  _gameTime += static_cast<float>(Informations::Instance().TIME_BUY_VALUE);
  if (PlayPages* p = Pages.Get()) p->GameTimePage_AddTime();
}

void GamePlay::PowerUpPage_OnBuyDone() {
  if (PowerUpManager != nullptr) PowerUpManager->Refresh();
}

void GamePlay::OpenPowerUpShop(PowerUp pType) {
  PlayPages* p = Pages.Get();
  if (p == nullptr) return;
  const GameState before = CurrentState;
  // Set before the page is asked to open, because the close step below acts only on this state. It
  // also stops the clock and makes both power-ups unavailable.
  CurrentState = GameState::PowerUpShop;
  const bool opened = p->PowerUpPage_Active(pType, [this] {
    // Only from the shop's own state: a page that took over meanwhile (out of moves) keeps its.
    if (CurrentState == GameState::PowerUpShop) CurrentState = GameState::GamePlay;
  });
  // Declined (another page holds the game): no close will come, so the state is given back.
  if (!opened) CurrentState = before;
}

// Must be called once per match: the count goes up on every call, and WinCheck looks for the exact
// total. An index outside the list is ignored.
void GamePlay::ItemMatched(int32_t index, const host::Vec3& p) {
  if (index < 0 || static_cast<size_t>(index) >= Matches.size()) return;
  Matches[static_cast<size_t>(index)].IsDone = true;
  ++mathedCount;
  if (StarCombo != nullptr) StarCombo->OnGetMatch();
  // The star total grows at once, while the stars are still flying, so the reward includes those
  // of the winning match.
  if (_starSystem != nullptr) _starSystem->MakeMove(p);
  WinCheck();
}

// A game over is final, so a match that completes after it no longer wins.
void GamePlay::WinCheck() {
  if (CurrentState == GameState::GameOver) return;
  if (mathedCount != static_cast<int32_t>(Matches.size())) return;
  // Set now and not with the delayed goToWin, so that a pending OutOfMovesWait or a call to
  // GoGameOver finds the level already won.
  CurrentState = GameState::Win;
  HideSecondChancePages();
  if (Plumvale::LogManager* log = Plumvale::LogManager::Instance())
    log->LogGameComplete(Plumvale::GameMode::Normal, true);
  Invoke(0.5f, [this] { goToWin(); });
}

// Has to be asked before goToWin marks the level as done; afterwards a first win would look like a
// repeat and pay nothing where coins are given once per level.
bool GamePlay::CanGetRewardCoin() const {
  if (!Informations::Instance().Get_Coin_Once_Each_Level) return true;
  const MainManager* manager = MainManager::Instance();
  return manager->CurrentLevel == nullptr || !manager->CurrentLevel->IsDone();
}

void GamePlay::goToWin() {
  HideSecondChancePages();
  MainManager& manager = *MainManager::Instance();
  const Informations& economy = Informations::Instance();
  WinReward reward;
  // Copied before CheckNextLevel runs, so the win page gets the level that was won.
  reward.levelIndex = manager.CurrentLevelIndex;
  if (CanGetRewardCoin()) {
    reward.coinReward = economy.Win_Level_Normal_Coin;
    reward.starCount = _starSystem != nullptr ? _starSystem->GetCurrentStar() : 0;
    if (StarChest* chest = StarChest::Insance()) chest->AddStar(reward.starCount);
    const int32_t seconds = host::RoundToInt(_gameTime);
    // Sums saturate at the wallet's maximum: bought time can leave any number of quarters.
    if (seconds >= 1) {
      // Pays for quarter minutes, rounded to the nearest: 50 seconds are 3.33 quarters and pay for
      // 3, while 5 seconds are 0.33 and pay for none, although haveCoinMove is still set.
      reward.moves =
          host::SaturatingMultiply(economy.TIME_REWARD_Coin, host::RoundToInt(_gameTime / 15.0f));
      reward.haveCoinMove = true;
      reward.total = host::SaturatingAdd(host::SaturatingAdd(reward.coinReward, reward.moves),
                                         reward.starCount);
    } else {
      // No second left: the base reward and the stars, which is what the win page credits.
      reward.total = host::SaturatingAdd(reward.coinReward, reward.starCount);
    }
  }
  if (manager.CurrentLevel != nullptr) manager.CurrentLevel->SetIsDone(true);
  manager.CheckNextLevel();
  LastWin = reward;
  HasWon = true;
  if (PlayPages* p = Pages.Get()) p->WinPage_Active(reward);
  SfxsManager::PlayEffect(&SfxsManager::Win);
  // The session goes on at once; an interstitial, when the pacing allows one, holds the game.
  Monetization::Ads::OnLevelWonAdEvent::Instance().Raise(Monetization::Ads::AdCallback());
}

void GamePlay::GoGameOver() {
  if (CurrentState == GameState::Win) return;
  CurrentState = GameState::GameOver;
  if (PlayPages* p = Pages.Get())
    p->GameOverPage_Active(MainManager::Instance()->CurrentLevelIndex);
}

void GamePlay::HideSecondChancePages() {
  if (PlayPages* p = Pages.Get()) {
    p->OutOfMovesPage_Deactive();
    p->GameOverPage_Deactive();
  }
}

Item* GamePlay::GetSisterItem(Item* i1) const {
  if (i1 == nullptr || i1->ID < 0 || static_cast<size_t>(i1->ID) >= Matches.size()) return nullptr;
  const auto& items = Matches[static_cast<size_t>(i1->ID)].Items;
  // Only the first two places count as a pair, where 1 - i turns 0 into 1 and 1 into 0. The third
  // item of a triple has no sister and gives null.
  for (size_t i = 0; i < items.size() && i < 2; ++i) {
    if (items[i].Get() == i1) return items[1 - i].Get();
  }
  return nullptr;
}

bool GamePlay::CanUseLamp() const {
  if (CurrentState != GameState::GamePlay) return false;
  if (MainManager::CurrentGameMode() == GameMode::Normal) {
    return m_hole != nullptr && !m_hole->IsMatching();
  }
  return !SlotsInWork;
}

int32_t GamePlay::getRandomItem() const {
  for (size_t k = 0; k < Matches.size(); ++k) {
    if (!Matches[k].IsDone) return static_cast<int32_t>(k);
  }
  return -1;
}

void GamePlay::PowerUp_MakeRandomMatch() {
  switch (MainManager::CurrentGameMode()) {
    case GameMode::Normal: {
      if (m_hole == nullptr || m_hole->IsMatching()) return;
      // With one item already in the hole, only its partner will do, so no new pair is chosen.
      // Both ways hand items straight to the hole without TapOnItem, so the lamp uses up no moves.
      if (Item* first = m_hole->FirstItem.Get()) {
        if (Item* sister = GetSisterItem(first)) m_hole->SetItem2(sister);
        return;
      }
      const int32_t k = getRandomItem();
      if (k == -1) return;
      const auto& items = Matches[static_cast<size_t>(k)].Items;
      if (items.size() >= 2) m_hole->SetItems(items[0].Get(), items[1].Get());
      return;
    }
    case GameMode::Tripple: {
      if (SlotsInWork || m_slots == nullptr) return;
      const std::vector<Item*> inBar =
          m_slots->GetMatchPotentialItems().value_or(std::vector<Item*>{});
      int32_t kind = -1;
      if (!inBar.empty()) {
        // The items returned from the bar are taken as one kind, so the first one's ID stands for
        // all of them.
        kind = inBar.front()->ID;
      } else {
        kind = getRandomItem();
      }
      if (kind < 0 || static_cast<size_t>(kind) >= Matches.size()) return;
      // Copied: a tap that ends the level may change the list under the walk.
      const std::vector<host::Ref<Item>> items = Matches[static_cast<size_t>(kind)].Items;
      for (const host::Ref<Item>& ref : items) {
        Item* item = ref.Get();
        if (item == nullptr || item->IsDestroying()) continue;
        // Items already in the bar are skipped: with two of a triple there, only the third is
        // sent.
        if (std::find(inBar.begin(), inBar.end(), item) != inBar.end()) continue;
        TapOnItem(item);
      }
      return;
    }
  }
}

bool GamePlay::CanUseTornado() const {
  return CurrentState == GameState::GamePlay && _tornado != nullptr && !_tornado->IsActive();
}

void GamePlay::PowerUp_Tornado() {
  if (_tornado != nullptr && _tornado->CanPlayTornado()) _tornado->Play([] {});
}

// The callback runs without a star system too, at once, so a caller waiting for it is not left
// hanging.
void GamePlay::StarBoardGoZero(float t, std::function<void()> end) {
  if (_starSystem != nullptr) {
    _starSystem->StarBoardGoZero(t, std::move(end));
  } else if (end) {
    end();
  }
}

void GamePlay::GetOutSlots() {
  if (m_slots != nullptr) m_slots->GetOutSlots();
}

void GamePlay::ResetGame() {
  host::Engine::Instance().Scenes().LoadFirstScene();
}

std::string GamePlay::GetTimeString(int32_t totalSeconds) {
  std::string text;
  // Hours appear only above 3600: 125 gives "2:05" and 3600 itself still gives "60:00".
  if (totalSeconds > 3600) {
    text = std::to_string(totalSeconds / 3600) + ":";
    totalSeconds %= 3600;
  }
  return text + fmt::format("{}:{:02}", totalSeconds / 60, totalSeconds % 60);
}

// Maps progress from 0 to 1 onto a curve with the same ends; input outside that range is not
// clamped. At 0.5, CubicIn gives 0.125 and CubicOut 0.875.
float GamePlay::GetEaseFlow(float flow, RiroEaseMode ease) {
  const float a = (flow - 1.0f) * (flow - 1.0f) * (flow - 1.0f);
  switch (ease) {
    case RiroEaseMode::Linear:
      return flow;
    case RiroEaseMode::CubicIn:
      return flow * flow * flow;
    case RiroEaseMode::CubicOut:
      return a + 1.0f;
    case RiroEaseMode::CubicInOut:
      // The halves meet at 0.5, where both formulas give 0.5. At 0.25 the first gives 0.0625, and
      // at 0.75 the second gives 0.9375.
      return 2.0f * flow < 1.0f ? 4.0f * flow * flow * flow : (8.0f * a + 1.0f) * 0.5f + 0.5f;
  }
  return 0.0f;
}
