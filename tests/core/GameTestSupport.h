#pragma once

// The game booted through the real scene builders, headless: the start-up scene, the menu and
// the play scene, driven frame by frame and through the scripted pointer.
//   class ScoreTest : public game_test::GameTest {};
//   TEST_F(ScoreTest, ...) { UseCatalogue({Pairs("A", 2)}); GamePlay& g = StartLevel(0, ...); }

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ModePrinter.h"
#include "app/GameScenes.h"
#include "app/LevelStart.h"
#include "app/MenuScene.h"
#include "core/CameraManager.h"
#include "core/Core.h"
#include "core/GameMode.h"
#include "core/GamePlay.h"
#include "core/Informations.h"
#include "core/Item.h"
#include "core/ItemPrefab.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "host/Audio.h"
#include "host/Camera.h"
#include "host/Collider.h"
#include "host/DataDir.h"
#include "host/Engine.h"
#include "host/Input.h"
#include "host/Physics.h"
#include "host/PrefStore.h"
#include "host/Resources.h"
#include "host/SceneLoader.h"
#include "host/SceneObject.h"
#include "host/Screen.h"
#include "host/ScriptedPointer.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/backends/headless/HeadlessAudio.h"
#include "screens/BlackPage.h"
#include "support/EngineFixture.h"

namespace game_test {

// Shipped item kinds, enough for the largest fixture level.
inline std::vector<std::string> Kinds(size_t count, size_t first = 0) {
  static const std::vector<std::string> ALL = {
      "apple",  "banana",    "cherry",  "duck",   "star",   "heart",    "crown",
      "dice",   "donut",     "carrot",  "lemon",  "orange", "pear",     "plum",
      "peach",  "drum",      "bell",    "bow",    "brick",  "cactus",   "coin",
      "clover", "cupcake",   "diamond", "grapes", "hammer", "key",      "moon",
      "pawn",   "pineapple", "rocket",  "ruby",   "shield", "umbrella", "yoyo"};
  std::vector<std::string> kinds;
  for (size_t i = 0; i < count; ++i) kinds.push_back(ALL[(first + i) % ALL.size()]);
  return kinds;
}

// A level record of a fixture catalogue: `pairs` pair kinds and `triples` triple kinds.
inline LevelDataBase::Level MakeLevel(const std::string& name, size_t pairs, size_t triples,
                                      bool tutorial = false) {
  LevelDataBase::Level level;
  level.Name = name;
  level.Items = Kinds(pairs);
  level.TrippleItems = Kinds(triples);
  level.IsTutorial = tutorial;
  return level;
}

class GameTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    host::Resources::SetContentRoot(host::ResolveContentDir(std::nullopt));  // shipped data
    setenv("PLUMVALE_ADS_ENABLED", "0", 1);  // until a boot asks for ads
    EngineTest::SetUp();
    plumvale::RegisterGameScenes(engine->Scenes());
    loaded_ = engine->Scenes().SceneLoaded().Add(
        [this](const host::SceneInfo& info) { loadedScenes.push_back(info.name); });
  }

  void TearDown() override {
    engine->Scenes().SceneLoaded().Remove(loaded_);
    EngineTest::TearDown();
  }

  // Installs a small catalogue in place of the shipped one (until the end of the test).
  void UseCatalogue(std::vector<LevelDataBase::Level> levels) {
    auto catalogue = std::make_unique<LevelDataBase>();
    catalogue->Levels = std::move(levels);
    LevelDataBase::SetInstanceForTests(std::move(catalogue));
  }

  // The shipped economy table with some values changed.
  void UseEconomy(const std::function<void(Informations&)>& change) {
    auto table = std::make_unique<Informations>(
        host::Resources::Load<Informations>(Informations::RESOURCE_PATH));
    change(*table);
    Informations::SetInstanceForTests(std::move(table));
  }

  // A returning player (level progress `currentLevel`) in `mode` boots into the menu. Unless a
  // fixture clears fieldGrown, the player's plant field has grown already, so the map opens at
  // once instead of sweeping over a chunk that has come due.
  void BootToMenu(GameMode mode, int32_t currentLevel = 1) {
    host::Prefs::SetInt(MainManager::CURRENT_MODE_KEY, static_cast<int32_t>(mode));
    host::Prefs::SetInt(LevelDataBase::CURRENT_LEVEL_KEY, currentLevel);
    // Read when the start-up scene builds the ads manager.
    setenv("PLUMVALE_ADS_ENABLED", withAds ? "1" : "0", 1);
    if (fieldGrown) plumvale::StorePlantFieldGrown();
    engine->Scenes().LoadFirstScene();
    ASSERT_TRUE(RunUntil([] {
      return Scenes::CurrentScene() == SceneEnum::Menu && MainManager::Instance() != nullptr &&
             CurtainGone();
    }));
  }

  // The loading curtain is gone: nothing covers the screen or takes the pointer.
  static bool CurtainGone() {
    const Core* core = Core::Instance();
    const BlackPage* curtain = core != nullptr ? core->BlackPageRefrence : nullptr;
    return curtain == nullptr || curtain->BlackObject == nullptr ||
           !curtain->BlackObject->ActiveSelf();
  }

  // The play scene with level `index` built in `mode`, still in its intro (items hang where
  // they were made, gravity off). `frozen`: game time stands still (time scale 0), so no
  // physics step has touched the items yet; the caller sets the time scale back.
  GamePlay& OpenLevel(int32_t index, GameMode mode, bool frozen = false) {
    BootToMenu(mode);
    if (frozen) host::Time::SetTimeScale(0.0f);
    plumvale::StartLevelOnceMenuIsUp(index + 1, mode);
    const bool built = RunUntil(
        [] { return GamePlay::Instance() != nullptr && !GamePlay::Instance()->Matches.empty(); });
    EXPECT_TRUE(built) << "the play scene never built level " << index;
    if (built && !withLessons) SkipLessons(*GamePlay::Instance());
    return *GamePlay::Instance();
  }

  // The first level's lessons hold the board for themselves (pages that stop input, no clock):
  // a test of anything else plays without them; a test of the lessons sets this first.
  bool withLessons = false;
  // The run-wide ads manager and its house ads (off by default: an interstitial after a win
  // holds the game until it is closed).
  bool withAds = false;

  // Takes the lessons out of the running play scene, as a scene built without them.
  void SkipLessons(GamePlay& session) {
    for (const char* name : {"Tutorial", "TutorialMode2", "TutorialMode2_Hand"}) {
      if (host::SceneObject* lesson = engine->GetWorld().Find(name)) host::Destroy(*lesson);
    }
    session.IsTutorial = false;
    session.IsTutorialMode2 = false;
  }

  // As OpenLevel, then past the intro and `settle` seconds of falling.
  GamePlay& StartLevel(int32_t index, GameMode mode, float settle = 2.0f) {
    GamePlay& session = OpenLevel(index, mode);
    EXPECT_TRUE(
        RunUntil([&] { return session.CurrentState == GameState::GamePlay && CurtainGone(); }));
    Seconds(settle);
    return session;
  }

  // Every item of the running level that still exists.
  std::vector<Item*> Items() const {
    std::vector<Item*> items;
    if (GamePlay::Instance() == nullptr) return items;
    for (const GamePlay::Match& match : GamePlay::Instance()->Matches) {
      for (const auto& ref : match.Items) {
        if (Item* item = ref.Get()) items.push_back(item);
      }
    }
    return items;
  }

  static host::Camera& PlayCamera() { return *CameraManager::Instance()->GetCamera(); }

  // Where `world` is on the screen (pixels, origin bottom left).
  static host::Vec2 ScreenOf(const host::Vec3& world) {
    return host::Vec2(PlayCamera().WorldToScreenPoint(world));
  }

  // The item the pointer's pick ray meets first at `screen`, or null.
  static Item* ItemUnder(const host::Vec2& screen) {
    const auto hit =
        host::Physics::Raycast(PlayCamera().ScreenPointToRay(screen), 500.0f, 1u << ITEM_LAYER);
    if (!hit || hit->collider == nullptr) return nullptr;
    return hit->collider->GetObject().GetComponentInParent<Item>();
  }

  // An item on the board that a press on its centre picks (nothing in front of it), well inside
  // the screen, and for which `accept` holds; null when there is none.
  Item* PickableItem(const std::function<bool(const Item&)>& accept = nullptr) const {
    const float width = static_cast<float>(host::Screen::Width());
    const float height = static_cast<float>(host::Screen::Height());
    for (Item* item : Items()) {
      if (!item->IsGrableForSlots() || (accept && !accept(*item))) continue;
      const host::Vec2 p = ScreenOf(item->GetPos());
      if (p.x < 0.1f * width || p.x > 0.9f * width || p.y < 0.1f * height || p.y > 0.9f * height)
        continue;
      if (ItemUnder(p) == item) return item;
    }
    return nullptr;
  }

  host::ScriptedPointer& Pointer() { return *engine->GetInput().Scripted(); }

  // Plays the queued pointer script, then `after` more frames.
  void PlayPointer(int after = 1) {
    RunUntil([this] { return Pointer().Done(); });
    Frames(after);
  }

  std::vector<std::string> loadedScenes;  // names, in the order their loads finished
  bool fieldGrown = true;                 // BootToMenu: the plant field has grown (no growth sweep)

 private:
  host::Subscription loaded_;
};

}  // namespace game_test
