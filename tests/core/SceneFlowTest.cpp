// Scene flow through the real scene loader and builders: where a launch lands, the way back
// through the start-up scene when another scene is opened first, and the main manager's level
// bookkeeping.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "core/Core.h"
#include "core/GamePlay.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "host/Behaviour.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "host/World.h"
#include "screens/BlackPage.h"
#include "support/CaseNames.h"

namespace {

using Names = std::vector<std::string>;

class SceneFlowTest : public game_test::GameTest {
 protected:
  // Runs until no load has been pending for a while: the scene that came last has started and
  // asked for nothing more (a load asked for waits behind the closing curtain first).
  void Settle() {
    int quiet = 0;
    ASSERT_TRUE(RunUntil([this, &quiet] {
      const BlackPage* curtain =
          Core::Instance() != nullptr ? Core::Instance()->BlackPageRefrence : nullptr;
      const bool idle = !engine->Scenes().LoadPending() && Scenes::currentAsync() == nullptr &&
                        (curtain == nullptr || !curtain->IsBlack());
      quiet = idle ? quiet + 1 : 0;
      return quiet > 10;
    }));
  }
};

TEST_F(SceneFlowTest, FirstLaunchGoesStraightIntoTheFirstLevelInModeTripple) {
  ASSERT_FALSE(host::Prefs::HasKey(LevelDataBase::CURRENT_LEVEL_KEY));
  ASSERT_FALSE(host::Prefs::HasKey(MainManager::CURRENT_MODE_KEY));

  engine->Scenes().LoadFirstScene();
  Settle();

  EXPECT_EQ(loadedScenes, (Names{"Core", "GamePlay"}));  // the menu is never shown first
  // The play scene's controller replaces the base start step and does not report itself, so
  // the current scene stays the one that was reported last.
  EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Core);
  ASSERT_NE(MainManager::Instance(), nullptr);
  EXPECT_EQ(MainManager::Instance()->CurrentLevelIndex, 0);
  EXPECT_EQ(MainManager::Instance()->CurrentLevel, &LevelDataBase::Instance().Levels[0]);
  EXPECT_EQ(MainManager::Instance()->CurrentMode, GameMode::Tripple);
  EXPECT_EQ(MainManager::Instance()->PlayGameCount(), 1);
  ASSERT_NE(GamePlay::Instance(), nullptr);
  EXPECT_EQ(GamePlay::Instance()->Matches.size(),
            LevelDataBase::Instance().Levels[0].TrippleItems.size());
}

// The stored mode decides how a new player's first level is built; a value that names no mode
// plays pairs (a level with the hole and no bar would be neither mode), said once in the log.
struct StoredModeCase {
  std::string name;
  std::optional<int32_t> stored;  // absent: nothing stored
  GameMode played;
  bool warned;
};

class StoredModeTest : public SceneFlowTest,
                       public ::testing::WithParamInterface<StoredModeCase> {};

TEST_P(StoredModeTest, TheFirstLevelIsBuiltInTheStoredModeOrInModeNormal) {
  if (GetParam().stored) host::Prefs::SetInt(MainManager::CURRENT_MODE_KEY, *GetParam().stored);

  engine->Scenes().LoadFirstScene();
  ASSERT_TRUE(RunUntil([] {
    return GamePlay::Instance() != nullptr && !GamePlay::Instance()->Matches.empty();
  })) << "no level was built";
  Settle();

  const GamePlay& session = *GamePlay::Instance();
  const LevelDataBase::Level& level = LevelDataBase::Instance().Levels[0];
  const bool pairs = GetParam().played == GameMode::Normal;
  EXPECT_EQ(MainManager::Instance()->CurrentMode, GetParam().played);
  EXPECT_EQ(session.Matches.size(), pairs ? level.Items.size() : level.TrippleItems.size());
  for (const GamePlay::Match& match : session.Matches) {
    EXPECT_EQ(match.Items.size(), pairs ? 2u : 3u);
  }
  EXPECT_EQ(session.m_hole != nullptr, pairs);  // one of the two, never both or neither
  EXPECT_EQ(session.m_slots != nullptr, !pairs);
  size_t warnings = 0;
  for (const host::LogMessage& m : logs.AtLevel(host::LogLevel::Warning)) {
    if (m.text.find("Stored game mode") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, GetParam().warned ? 1u : 0u);
  // What the menu's mode selector wrote stays until it writes again.
  if (GetParam().stored) {
    EXPECT_EQ(MainManager::Instance()->CurrentModeInfo(), *GetParam().stored);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredModeTest,
    ::testing::Values(StoredModeCase{"Absent", std::nullopt, GameMode::Tripple, false},
                      StoredModeCase{"Normal", 0, GameMode::Normal, false},
                      StoredModeCase{"Tripple", 1, GameMode::Tripple, false},
                      StoredModeCase{"Two", 2, GameMode::Normal, true},
                      StoredModeCase{"Negative", -1, GameMode::Normal, true},
                      StoredModeCase{"Large", 1000000, GameMode::Normal, true}),
    testing_support::CaseName());

class ReturningPlayerTest : public SceneFlowTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ReturningPlayerTest, APlayerWithProgressGoesToTheFirstScene) {
  host::Prefs::SetInt(LevelDataBase::CURRENT_LEVEL_KEY, GetParam());

  engine->Scenes().LoadFirstScene();
  Settle();

  ASSERT_NE(Core::Instance(), nullptr);
  EXPECT_EQ(Core::Instance()->FirstScene, SceneEnum::Menu);
  EXPECT_EQ(loadedScenes, (Names{"Core", "Menu"}));
  EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Menu);
  EXPECT_EQ(Scenes::LastScene(), SceneEnum::Core);
  EXPECT_EQ(GamePlay::Instance(), nullptr);
  EXPECT_EQ(MainManager::Instance()->PlayGameCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Progress, ReturningPlayerTest, ::testing::Values(1, 5, 64),
                         [](const ::testing::TestParamInfo<int32_t>& p) {
                           return "CurrentLevel" + std::to_string(p.param);
                         });

// A scene opened before the start-up scene goes through it. The menu records itself and comes
// back whatever the progress; the play scene does not, so the player lands where a launch would.
struct DirectOpenCase {
  std::string name;
  SceneEnum opened;
  int32_t progress;  // stored "CurrentLevel"; -1: none stored
  Names scenes;
  SceneEnum landsIn;
};

void PrintTo(const DirectOpenCase& c, std::ostream* os) {
  *os << c.name;
}

class DirectOpenTest : public SceneFlowTest,
                       public ::testing::WithParamInterface<DirectOpenCase> {};

TEST_P(DirectOpenTest, OpeningASceneFirstGoesThroughTheStartUpScene) {
  const DirectOpenCase& c = GetParam();
  if (c.progress >= 0) host::Prefs::SetInt(LevelDataBase::CURRENT_LEVEL_KEY, c.progress);

  Scenes::Load(c.opened, true);  // no core object: the load starts at once
  ASSERT_NE(Scenes::currentAsync(), nullptr);
  Settle();

  EXPECT_EQ(loadedScenes, c.scenes);
  // The play scene does not report itself; the start-up scene is then the last reported.
  EXPECT_EQ(Scenes::CurrentScene(), c.landsIn == SceneEnum::GamePlay ? SceneEnum::Core : c.landsIn);
  EXPECT_EQ(Scenes::CatchScene(), "");
  EXPECT_NE(Core::Instance(), nullptr);
  if (c.landsIn == SceneEnum::GamePlay) {
    EXPECT_EQ(MainManager::Instance()->CurrentLevelIndex, 0);
    EXPECT_EQ(MainManager::Instance()->PlayGameCount(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, DirectOpenTest,
    ::testing::Values(
        DirectOpenCase{
            "MenuNewPlayer", SceneEnum::Menu, -1, {"Menu", "Core", "Menu"}, SceneEnum::Menu},
        DirectOpenCase{
            "MenuReturningPlayer", SceneEnum::Menu, 3, {"Menu", "Core", "Menu"}, SceneEnum::Menu},
        DirectOpenCase{"PlayNewPlayer",
                       SceneEnum::GamePlay,
                       -1,
                       {"GamePlay", "Core", "GamePlay"},
                       SceneEnum::GamePlay},
        DirectOpenCase{"PlayReturningPlayer",
                       SceneEnum::GamePlay,
                       2,
                       {"GamePlay", "Core", "Menu"},
                       SceneEnum::Menu}),
    testing_support::CaseName());

TEST_F(SceneFlowTest, ACatchSceneIsRecordedByTheOpenedSceneAndClearedByTheStartUpScene) {
  Scenes::Load(SceneEnum::Menu, true);
  ASSERT_TRUE(RunUntil([] { return Core::Instance() != nullptr; }));
  // The menu has recorded itself and the start-up scene is being built in its place.
  EXPECT_EQ(Scenes::CatchSceneEnum(), SceneEnum::Menu);
  Settle();
  EXPECT_EQ(Scenes::CatchScene(), "");
  EXPECT_EQ(Scenes::CatchSceneEnum(), SceneEnum::Menu);
}

// CheckNextLevel: one past the last level done, however many undone levels lie before it.
struct NextLevelCase {
  std::string name;
  std::set<int> done;
  int32_t next;
};

void PrintTo(const NextLevelCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckNextLevelTest : public SceneFlowTest,
                           public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(CheckNextLevelTest, NextLevelIsOnePastTheLastDone) {
  std::vector<LevelDataBase::Level> levels;
  for (int i = 0; i < 4; ++i)
    levels.push_back(game_test::MakeLevel("Level " + std::to_string(i + 1), 2, 2));
  UseCatalogue(levels);
  BootToMenu(GameMode::Tripple, 7);
  const LevelDataBase& catalogue = LevelDataBase::Instance();
  for (int i : GetParam().done) catalogue.Levels[static_cast<size_t>(i)].SetIsDone(true);

  MainManager::Instance()->CheckNextLevel();

  EXPECT_EQ(catalogue.CurrentLevel(), GetParam().next);
  EXPECT_EQ(host::Prefs::GetInt(LevelDataBase::CURRENT_LEVEL_KEY, -1), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Progress, CheckNextLevelTest,
                         ::testing::Values(NextLevelCase{"None", {}, 0},
                                           NextLevelCase{"First", {0}, 1},
                                           NextLevelCase{"GapBeforeTheLastDone", {0, 2}, 3},
                                           NextLevelCase{"OnlyTheSecond", {1}, 2},
                                           NextLevelCase{"OnlyTheLast", {3}, 4},
                                           NextLevelCase{"All", {0, 1, 2, 3}, 4}),
                         testing_support::CaseName());

TEST_F(SceneFlowTest, PlayGameTwiceCountsTwoPlays) {
  BootToMenu(GameMode::Normal);
  MainManager& manager = *MainManager::Instance();
  ASSERT_EQ(manager.PlayGameCount(), 0);
  manager.CurrentLevelIndex = 1;
  manager.CurrentLevel = &LevelDataBase::Instance().Levels[1];

  manager.PlayGame();
  manager.PlayGame();

  EXPECT_EQ(manager.PlayGameCount(), 2);
  EXPECT_EQ(host::Prefs::GetInt(MainManager::PLAY_GAME_COUNT_KEY), 2);  // stored at once
  Settle();
  EXPECT_EQ(loadedScenes, (Names{"Core", "Menu", "GamePlay", "GamePlay"}));
  EXPECT_NE(GamePlay::Instance(), nullptr);
  EXPECT_EQ(MainManager::Instance()->PlayGameCount(), 2);
  EXPECT_EQ(logs.Count(host::LogLevel::Exception), 0u);
}

TEST_F(SceneFlowTest, ThePlaySceneRunsTheChosenLevelInTheChosenMode) {
  BootToMenu(GameMode::Tripple);
  MainManager& manager = *MainManager::Instance();
  EXPECT_EQ(manager.CurrentMode, GameMode::Tripple);  // read from "CurrentModeInfo" at start
  manager.CurrentMode = GameMode::Normal;

  manager.PlayLevel(2);
  Settle();

  EXPECT_EQ(manager.CurrentLevelIndex, 2);
  ASSERT_NE(GamePlay::Instance(), nullptr);
  EXPECT_EQ(GamePlay::Instance()->Matches.size(), LevelDataBase::Instance().Levels[2].Items.size());
  for (const GamePlay::Match& match : GamePlay::Instance()->Matches)
    EXPECT_EQ(match.Items.size(), 2u);
  EXPECT_EQ(manager.CurrentModeInfo(), 1);  // setting the mode does not store it
}

// Calls PlayLevel(index) from its first Update, as the menu's level buttons do.
class LevelButton : public host::Behaviour {
 public:
  int32_t index = 0;
  void Update() override {
    if (pressed_) return;
    pressed_ = true;
    MainManager::Instance()->PlayLevel(index);
  }

 private:
  bool pressed_ = false;
};

struct BadIndexCase {
  std::string name;
  int32_t index;  // -1, or past the end; kCount is replaced by the catalogue's size
  bool fromUpdate;
};

void PrintTo(const BadIndexCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayLevelOutsideTest : public SceneFlowTest,
                             public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(PlayLevelOutsideTest, TheErrorIsLoggedAndNothingIsLoaded) {
  BootToMenu(GameMode::Tripple);
  MainManager& manager = *MainManager::Instance();
  const int32_t plays = manager.PlayGameCount();
  const int32_t chosen = manager.CurrentLevelIndex;
  const int32_t index = GetParam().index < 0 ? -1 : LevelDataBase::Instance().Count();
  const size_t scenesBefore = loadedScenes.size();

  if (GetParam().fromUpdate) {
    host::CreateObject("LevelButton").AddComponent<LevelButton>().index = index;
  } else {
    manager.Invoke(0.1f, [&manager, index] { manager.PlayLevel(index); });
  }
  Seconds(0.5f);

  const host::LogMessage* logged =
      logs.Find(host::LogLevel::Exception, "Level index " + std::to_string(index) + " is outside");
  ASSERT_NE(logged, nullptr);
  EXPECT_FALSE(logged->stackTrace.empty());
  EXPECT_FALSE(engine->Scenes().LoadPending());
  EXPECT_EQ(Scenes::currentAsync(), nullptr);
  Seconds(0.5f);
  EXPECT_EQ(loadedScenes.size(), scenesBefore);
  EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Menu);
  EXPECT_EQ(manager.PlayGameCount(), plays);
  EXPECT_EQ(manager.CurrentLevelIndex, chosen);
}

INSTANTIATE_TEST_SUITE_P(Indexes, PlayLevelOutsideTest,
                         ::testing::Values(BadIndexCase{"NegativeFromUpdate", -1, true},
                                           BadIndexCase{"PastTheEndFromUpdate", 1, true},
                                           BadIndexCase{"PastTheEndFromADelayedCall", 1, false}),
                         testing_support::CaseName());

}  // namespace
