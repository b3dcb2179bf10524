// The scene flow behind the loading curtain and the wallet of the start-up scene, through the
// real scene builders: a load starts only once the curtain covers the screen, the curtain lifts
// only once the new scene has started and the scene is announced after that; the coin counter
// is shown in the menu and the play scene and laid out in the top band of every screen shape;
// coin awards fly to it and credit each award once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "core/Core.h"
#include "core/GamePlay.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "host/Animator.h"
#include "host/Canvas.h"
#include "host/PrefStore.h"
#include "host/RectTransform.h"
#include "host/Screen.h"
#include "host/UI.h"
#include "host/UIText.h"
#include "host/World.h"
#include "screens/BlackPage.h"
#include "screens/CoinSystem.h"
#include "screens/CoinVisualizer.h"
#include "screens/CoinVisualizer_Coin.h"
#include "support/CaseNames.h"

namespace {

constexpr float FADE = 0.35f;  // seconds of the curtain's fade each way

class CurtainFlowTest : public game_test::GameTest {
 protected:
  static BlackPage& Curtain() { return *Core::Instance()->BlackPageRefrence; }
  static bool CurtainAway() { return !Curtain().BlackObject->ActiveSelf(); }
  static CoinSystem& Wallet() { return *CoinSystem::Instance(); }

  // Boots a returning player into the menu and waits until the curtain is away.
  void MenuUp() {
    BootToMenu(GameMode::Normal);
    ASSERT_NE(Core::Instance(), nullptr);
    ASSERT_TRUE(RunUntil([] { return CurtainAway(); }));
  }

  static int Flying() {
    int flying = 0;
    for (const CoinVisualizer_Coin* coin : CoinVisualizer::Instance()->Coins)
      flying += coin->IsActive() ? 1 : 0;
    return flying;
  }
};

TEST_F(CurtainFlowTest, ALoadStartsOnlyOnceTheCurtainCoversTheScreen) {
  MenuUp();
  const double asked = host::Time::UnscaledTimeExact();

  Scenes::Load(SceneEnum::GamePlay, true);

  // Until the cover is fully drawn the menu stays and nothing is loading.
  int frames = 0;
  while (Scenes::currentAsync() == nullptr && frames++ < 120) {
    EXPECT_TRUE(Curtain().IsBlack());
    EXPECT_FALSE(engine->Scenes().LoadPending());
    EXPECT_NE(engine->GetWorld().Find("MainMenu"), nullptr);
    Frames(1);
  }
  ASSERT_NE(Scenes::currentAsync(), nullptr) << "the load never started";
  EXPECT_EQ(Scenes::currentAsync()->sceneName, "GamePlay");
  EXPECT_GE(host::Time::UnscaledTimeExact() - asked, FADE - 1e-4);
  EXPECT_TRUE(Curtain().m_Animator->IsInState("Shown"));
  EXPECT_EQ(Curtain().m_Animator->CurrentPose().alpha, 1.0f);
  EXPECT_EQ(Curtain().LoadCount, 2);  // the menu's load, then this one
}

TEST_F(CurtainFlowTest, TheCurtainLiftsAfterTheNewSceneStartedAndTheSceneIsAnnouncedAfterThat) {
  MenuUp();
  std::vector<SceneEnum> announced;
  std::vector<bool> curtainAwayWhenAnnounced;
  const host::Subscription subscription = Scenes::OnLoadSceneEvent().Add([&](SceneEnum scene) {
    announced.push_back(scene);
    curtainAwayWhenAnnounced.push_back(CurtainAway());
  });
  MainManager::Instance()->PlayLevel(0);

  // Down until the play scene has built its level; open (and announced) only after.
  ASSERT_TRUE(RunUntil([&] {
    if (GamePlay::Instance() == nullptr) {
      EXPECT_TRUE(Curtain().IsBlack());
    }
    return CurtainAway();
  }));
  ASSERT_NE(GamePlay::Instance(), nullptr);
  EXPECT_FALSE(GamePlay::Instance()->Matches.empty());
  EXPECT_EQ(announced.size(), 1u);
  EXPECT_EQ(curtainAwayWhenAnnounced, (std::vector<bool>{true}));

  // Back to the menu: announced as the menu, once the curtain is away again.
  Scenes::Load(SceneEnum::Menu, true);
  ASSERT_TRUE(RunUntil([&] { return announced.size() == 2; }));
  EXPECT_EQ(announced.back(), SceneEnum::Menu);
  EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Menu);
  EXPECT_EQ(curtainAwayWhenAnnounced, (std::vector<bool>{true, true}));
  Scenes::OnLoadSceneEvent().Remove(subscription);
}

TEST_F(CurtainFlowTest, WhileTheCurtainIsDownItTakesEveryPress) {
  MenuUp();
  Scenes::Load(SceneEnum::GamePlay, true);
  ASSERT_TRUE(RunUntil([] { return Scenes::currentAsync() != nullptr; }));

  const host::Vec2 middle = host::Screen::Size() * 0.5f;
  EXPECT_EQ(host::UI::ObjectAt(middle), Curtain().BlackObject);
  EXPECT_EQ(host::UI::ObjectAt(host::Vec2(1.0f)), Curtain().BlackObject);
}

TEST_F(CurtainFlowTest, ALoadAskedForWhileTheGameIsPausedStillHappens) {
  MenuUp();
  host::Time::SetTimeScale(0.0f);

  MainManager::Instance()->PlayLevel(1);

  EXPECT_TRUE(RunUntil([] { return GamePlay::Instance() != nullptr && CurtainAway(); }));
  host::Time::SetTimeScale(1.0f);
}

TEST_F(CurtainFlowTest, TheCounterIsHiddenInTheStartUpSceneAndShownInTheMenuAndThePlayScene) {
  host::Prefs::SetInt(LevelDataBase::CURRENT_LEVEL_KEY, 1);
  engine->Scenes().LoadFirstScene();
  ASSERT_TRUE(RunUntil([] { return CoinSystem::Instance() != nullptr; }));
  EXPECT_FALSE(Wallet().IsVisible());  // hidden from its creation
  ASSERT_TRUE(RunUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
  EXPECT_TRUE(Wallet().IsVisible());
  EXPECT_EQ(Wallet().Coin(), 10000);  // the shipped starting balance

  // The start-up scene reporting again (as when the player comes back through it) hides the
  // counter while the scene it goes on to loads; that scene shows it again.
  Scenes::SceneLoaded(SceneEnum::Core);
  EXPECT_FALSE(Wallet().IsVisible());
  ASSERT_TRUE(RunUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
  EXPECT_TRUE(Wallet().IsVisible());

  Wallet().SetState(VisibilityState::IsHidden);
  MainManager::Instance()->PlayLevel(0);
  ASSERT_TRUE(RunUntil(
      [] { return GamePlay::Instance() != nullptr && !GamePlay::Instance()->Matches.empty(); }));
  EXPECT_TRUE(Wallet().IsVisible());  // the play scene's session shows it
}

// One counter serves every scene: the start-up scene's, kept for the whole run.
TEST_F(CurtainFlowTest, TheWalletAndTheCurtainLiveForTheWholeRun) {
  MenuUp();
  CoinSystem* wallet = CoinSystem::Instance();
  BlackPage* curtain = &Curtain();

  MainManager::Instance()->PlayLevel(0);
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() != nullptr && CurtainAway(); }));

  EXPECT_EQ(CoinSystem::Instance(), wallet);
  EXPECT_EQ(&Curtain(), curtain);
  EXPECT_NE(CoinVisualizer::Instance(), nullptr);
}

TEST_F(CurtainFlowTest, ACoinAwardFliesFiveCoinsToTheCounterAndCreditsOnce) {
  MenuUp();
  const int32_t before = Wallet().Coin();
  const host::Vec3 target = Wallet().GetWorldCoinPos();
  int flyingMost = 0;

  MainManager::Instance()->AddCoin(250, host::Vec3(540.0f, 600.0f, 0.0f));

  EXPECT_EQ(Wallet().Coin(), before);  // not before a coin has landed
  ASSERT_TRUE(RunUntil([&] {
    flyingMost = std::max(flyingMost, Flying());
    return Wallet().Coin() != before;
  }));
  EXPECT_EQ(Wallet().Coin(), before + 250);
  EXPECT_TRUE(Wallet().IsCountingUp());  // shown in the menu: the number counts
  Seconds(3.0f);
  EXPECT_EQ(Wallet().Coin(), before + 250);
  EXPECT_EQ(flyingMost, MainManager::COIN_AWARD_FLIGHT);
  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(Wallet().CoinText->Text(), CoinSystem::GetStringWithComma(before + 250));
  // The pool's first five sprites flew, and each came down on the counter's coin icon.
  for (int i = 0; i < MainManager::COIN_AWARD_FLIGHT; ++i) {
    const host::Vec3 landed =
        CoinVisualizer::Instance()->Coins[static_cast<size_t>(i)]->GetTransform().Position();
    EXPECT_NEAR(glm::distance(landed, target), 0.0f, 1e-3f) << "coin " << i;
  }
}

// More awards at once than the pool has coins for: each award is credited once, whether its
// coins flew or found the pool busy.
TEST_F(CurtainFlowTest, AwardsOverlappingPastThePoolEachCreditOnce) {
  MenuUp();
  const int32_t before = Wallet().Coin();
  const size_t pool = CoinVisualizer::Instance()->Coins.size();
  const int awards = static_cast<int>(pool) / MainManager::COIN_AWARD_FLIGHT + 3;

  for (int i = 0; i < awards; ++i)
    MainManager::Instance()->AddCoin(100, host::Vec3(100.0f + 40.0f * i, 400.0f, 0.0f));
  Seconds(5.0f);

  EXPECT_EQ(Wallet().Coin(), before + 100 * awards);
  EXPECT_EQ(Flying(), 0);
}

// The coin counter on each screen shape: at the top left, inside the band that the camera fit
// keeps free of the board (the top 11 % of the height), whole on the screen.
struct CounterShapeCase {
  std::string name;
  int width, height;
};

void PrintTo(const CounterShapeCase& c, std::ostream* os) {
  *os << c.name;
}

class CounterLayoutTest : public CurtainFlowTest,
                          public ::testing::WithParamInterface<CounterShapeCase> {};

TEST_P(CounterLayoutTest, TheCounterSitsAtTheTopLeftInsideTheTopBand) {
  constexpr float HUD_BAND = 0.11f;
  const float width = static_cast<float>(GetParam().width);
  const float height = static_cast<float>(GetParam().height);
  host::Screen::SetSize(GetParam().width, GetParam().height);
  UseCatalogue({game_test::MakeLevel("Level 1", 2, 2)});
  OpenLevel(0, GameMode::Normal);
  ASSERT_TRUE(RunUntil([] { return CurtainAway(); }));
  Seconds(0.5f);  // slid in

  auto& counter = *Wallet().BaseAnimator->GetObject().GetComponent<host::RectTransform>();
  const host::Rect rect = counter.ScreenRect();
  const float scale = counter.GetCanvas()->ScaleFactor();

  EXPECT_TRUE(Wallet().BaseAnimator->IsInState("Shown"));
  EXPECT_NEAR(rect.x, 24.0f * scale, 0.5f);
  EXPECT_NEAR(height - rect.Max().y, 24.0f * scale, 0.5f);
  EXPECT_GE(rect.y, height * (1.0f - HUD_BAND)) << "below the top band";
  EXPECT_LE(rect.Max().x, width * 0.5f);
  // Readable: the number's line is at least 20 pixels high on the smallest phone.
  EXPECT_GE(Wallet().CoinText->FontSize() * scale, 20.0f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CounterLayoutTest,
                         ::testing::Values(CounterShapeCase{"SmallPhone", 540, 960},
                                           CounterShapeCase{"NineByTwentyOne", 1080, 2520},
                                           CounterShapeCase{"ThreeByFour", 768, 1024},
                                           CounterShapeCase{"Landscape", 1600, 900},
                                           CounterShapeCase{"WideLandscape", 1000, 600}),
                         testing_support::CaseName());

}  // namespace
