/*
 * Runs the lamp and tornado power-ups in a real play scene and checks what each press costs, which
 * items it takes and when it is refused. A test starts a level from a small catalogue, sets up the
 * hole, the bar or the stock, then presses a button through the pointer or calls the session
 * directly. Outcomes are read from the live session, the tornado system and the stored economy, so
 * a level must be started before the shared helpers are used. Effects that take time, such as a
 * finished match or the end of a tornado run, are waited for by stepping frames.
 */
#include "core/PowerUpManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "core/Hole.h"
#include "core/SlotsManager.h"
#include "core/TornadoRepulsive.h"
#include "core/TornadoSystem.h"
#include "host/AudioSource.h"
#include "host/Button.h"
#include "host/RectTransform.h"
#include "host/Rigidbody.h"
#include "host/TriggerVolume.h"
#include "host/UIText.h"
#include "host/World.h"
#include "support/CaseNames.h"

namespace {

// The play scene of a small catalogue (levels of four pairs and seven triples), its power-up
// buttons pressed through the scripted pointer.
class PowerUpTest : public game_test::GameTest {
 protected:
  // The base set-up comes first and the catalogue before any StartLevel, so every test picks its
  // level from these six, indexes 0 to 5. Seven triples give the bar test the six different kinds
  // it needs.
  void SetUp() override {
    GameTest::SetUp();
    std::vector<LevelDataBase::Level> levels;
    for (int i = 0; i < 6; ++i) levels.push_back(game_test::MakeLevel(fmt::format("L{}", i), 4, 7));
    UseCatalogue(std::move(levels));
  }

  static PowerUpManager& Buttons() { return *GamePlay::Instance()->PowerUpManager; }
  static TornadoSystem& Tornado() { return *GamePlay::Instance()->_tornado; }
  static const Informations& Economy() { return Informations::Instance(); }

  // The tap lands on the centre of the button's rectangle on screen, so it takes the same way as a
  // player's. A failed ASSERT leaves only this helper; the calling test runs on, and its own
  // checks must notice that nothing was pressed.
  void Press(host::SceneObject* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->ActiveInHierarchy());
    Pointer().Tap(button->GetComponent<host::RectTransform>()->ScreenRect().Center());
    PlayPointer();
  }
  void PressLamp() { Press(Buttons().LampButtonObj); }
  void PressTornado() { Press(Buttons().TornadoButtonObj); }

  // Taps the items into the bar (or the hole) and waits until they stand in their places.
  void TapAndSettle(const std::vector<Item*>& items) {
    // All taps are made before a frame is run, so the items are on their way together and enter in
    // the order of the list.
    for (Item* item : items) GamePlay::Instance()->TapOnItem(item);
    ASSERT_TRUE(RunUntil([&] {
      return std::all_of(items.begin(), items.end(),
                         [](const Item* item) { return item->IsInHolePlace(); });
    }));
  }

  // The kind is an index into Matches, which the tests also expect to equal the item's ID. The
  // copy n runs from 0 to 1 in mode Normal and from 0 to 2 in mode Tripple; neither index is
  // checked.
  static Item* ItemOf(int32_t kind, size_t n) {
    return GamePlay::Instance()->Matches[static_cast<size_t>(kind)].Items[n].Get();
  }

  // Kinds in the order the bar holds them. Usable in mode Tripple only, as a level in mode Normal
  // has no bar.
  static std::vector<int32_t> BarKinds() {
    std::vector<int32_t> kinds;
    for (const auto& entry : GamePlay::Instance()->m_slots->CurrentItems)
      kinds.push_back(entry->ID);
    return kinds;
  }
};

// The level index counts from 0 and the minimum level from 1, so a lamp is offered when levelIndex
// + 1 >= minLevel: 2 + 1 reaches 3 but not 4.
struct OfferCase {
  const char* name;
  int32_t levelIndex;
  int32_t minLevel;
  bool offered;
};

class PowerUpOfferTest : public PowerUpTest, public ::testing::WithParamInterface<OfferCase> {};

// The minimum level is a 1-based number: level index 2 is level 3.
TEST_P(PowerUpOfferTest, TheLampIsOfferedFromItsMinimumLevel) {
  const OfferCase c = GetParam();
  // The table is changed before the level starts, since the buttons are checked right after the
  // start with no further press.
  UseEconomy([&](Informations& table) { table.LampMinLevel = c.minLevel; });
  StartLevel(c.levelIndex, GameMode::Normal, 0.1f);
  PowerUpManager& buttons = Buttons();
  EXPECT_EQ(buttons.lampIsAvailble, c.offered);
  EXPECT_EQ(buttons.LampButtonObj->ActiveSelf(), c.offered);
  EXPECT_EQ(buttons.LampLockedObj->ActiveSelf(), !c.offered);
  EXPECT_EQ(buttons.LampLevelText->Text(), "LVL " + std::to_string(c.minLevel));
  if (c.offered) {
    EXPECT_EQ(buttons.LampCountText->Text(), std::to_string(Economy().LampCount()));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, PowerUpOfferTest,
                         ::testing::Values(OfferCase{"Index2Min3", 2, 3, true},
                                           OfferCase{"Index2Min4", 2, 4, false},
                                           OfferCase{"Index0Min1", 0, 1, true}),
                         testing_support::CaseName());

TEST_F(PowerUpTest, TwoLampPressesWithinTwoSecondsSpendOne) {
  StartLevel(3, GameMode::Tripple);
  const int32_t stock = Economy().LampCount();
  // Two presses are meant to succeed, so a smaller stock would make the last check fail for want
  // of lamps.
  ASSERT_GE(stock, 2);
  PressLamp();
  EXPECT_EQ(Economy().LampCount(), stock - 1);
  ASSERT_TRUE(GamePlay::Instance()->CanUseLamp());  // only the cool-down stands in the way
  Seconds(1.0f);
  PressLamp();
  EXPECT_EQ(Economy().LampCount(), stock - 1);
  EXPECT_EQ(Buttons().LampCountText->Text(), std::to_string(stock - 1));
  // The third press comes about 1.0 + 1.5 = 2.5 seconds after the first but only about 1.5 after
  // the refused one, so it also shows that a refused press does not start the wait anew.
  Seconds(1.5f);
  PressLamp();  // past the cool-down
  EXPECT_EQ(Economy().LampCount(), stock - 2);
}

TEST_F(PowerUpTest, AnEmptyStockShowsPlusAndAPressSpendsNothing) {
  host::Prefs::SetInt(Informations::LAMP_COUNT_KEY, 0);
  GamePlay& session = StartLevel(3, GameMode::Normal);
  EXPECT_EQ(Buttons().LampCountText->Text(), PowerUpManager::EMPTY_STOCK);
  PressLamp();
  EXPECT_EQ(Economy().LampCount(), 0);
  EXPECT_EQ(session.m_hole->FirstItem.Get(), nullptr);
  EXPECT_EQ(session.CurrentState, GameState::PowerUpShop);  // the shop page is open
}

TEST_F(PowerUpTest, TheNormalLampBringsTheFirstKindNotMatchedYet) {
  GamePlay& session = StartLevel(3, GameMode::Normal);
  // The flags are set by hand and the items stay on the board, so the lamp has to go by IsDone,
  // not by which items are left.
  session.Matches[0].IsDone = true;
  session.Matches[1].IsDone = true;
  PressLamp();
  ASSERT_NE(session.m_hole->FirstItem.Get(), nullptr);
  ASSERT_NE(session.m_hole->SecondItem.Get(), nullptr);
  EXPECT_EQ(session.m_hole->FirstItem->ID, 2);
  EXPECT_EQ(session.m_hole->SecondItem->ID, 2);
  EXPECT_EQ(session.moveCount, 0);  // a lamp is no move
  EXPECT_TRUE(RunUntil([&] { return session.Matches[2].IsDone; }));
}

TEST_F(PowerUpTest, TheNormalLampCompletesThePairWaitingInTheHole) {
  GamePlay& session = StartLevel(3, GameMode::Normal);
  // Copy 1 waits in the hole, so the lamp must fetch copy 0. Kind 0 is also unmatched and comes
  // first, which shows that a waiting item goes before the order of kinds.
  TapAndSettle({ItemOf(3, 1)});
  PressLamp();
  EXPECT_EQ(session.m_hole->SecondItem.Get(), ItemOf(3, 0));
  EXPECT_TRUE(RunUntil([&] { return session.Matches[3].IsDone; }));
}

TEST_F(PowerUpTest, TheTrippleLampTapsTheOneMissingItemOfTheKindTheBarHoldsMost) {
  GamePlay& session = StartLevel(3, GameMode::Tripple);
  TapAndSettle({ItemOf(0, 0), ItemOf(1, 0), ItemOf(1, 1)});  // [A, B, B]
  PressLamp();
  // The new item stands beside its own kind, and the triple is still in the bar because it is
  // carried off only later.
  EXPECT_EQ(BarKinds(), (std::vector<int32_t>{0, 1, 1, 1}));
  EXPECT_FALSE(ItemOf(0, 1)->IsReserved());
  EXPECT_TRUE(RunUntil([&] { return session.Matches[1].IsDone; }));
}

TEST_F(PowerUpTest, SixKindsInTheBarTheLampsFirstTapEndsTheGame) {
  GamePlay& session = StartLevel(3, GameMode::Tripple);
  // Six single items leave one free place, while any kind needs two more copies. With all kinds
  // level at one item, the lamp takes kind 0: copy 1 fills the seventh place and ends the game.
  TapAndSettle(
      {ItemOf(0, 0), ItemOf(1, 0), ItemOf(2, 0), ItemOf(3, 0), ItemOf(4, 0), ItemOf(5, 0)});
  PressLamp();
  EXPECT_EQ(session.CurrentState, GameState::GameOver);
  EXPECT_EQ(session.m_slots->CurrentItems.size(), 7u);
  EXPECT_TRUE(ItemOf(0, 1)->IsReserved());
  EXPECT_FALSE(ItemOf(0, 2)->IsReserved());  // the second tap met a full bar
}

TEST_F(PowerUpTest, ALampDuringACarryOffPicksThatTripleAndTapsNothing) {
  GamePlay& session = StartLevel(3, GameMode::Tripple);
  // The lone item gives the lamp another kind to choose. Were the triple passed over, copies 1 and
  // 2 of kind 2 would be tapped.
  TapAndSettle({ItemOf(2, 0)});
  TapAndSettle({ItemOf(0, 0), ItemOf(0, 1), ItemOf(0, 2)});
  ASSERT_EQ(session.m_slots->currentMatchingIndex, 0);  // being carried off
  const int32_t stock = Economy().LampCount();
  PressLamp();
  // The lamp is spent even though it taps nothing.
  EXPECT_EQ(Economy().LampCount(), stock - 1);
  EXPECT_FALSE(ItemOf(2, 1)->IsReserved());
  EXPECT_FALSE(ItemOf(2, 2)->IsReserved());
}

TEST_F(PowerUpTest, ATornadoPressedWhileItRunsIsIgnored) {
  GamePlay& session = StartLevel(4, GameMode::Normal);
  const int32_t stock = Economy().TornadoCount();
  PressTornado();
  ASSERT_TRUE(Tornado().IsActive());
  EXPECT_TRUE(Tornado().TornadoObj->ActiveSelf());
  EXPECT_FALSE(session.CanUseTornado());
  // Press demands an active button, so the button stays up during the run and the refusal shows
  // only in the unchanged stock.
  PressTornado();
  EXPECT_EQ(Economy().TornadoCount(), stock - 1);
  ASSERT_TRUE(RunUntil([] { return !Tornado().IsActive(); }));
  EXPECT_FALSE(Tornado().TornadoObj->ActiveSelf());
  EXPECT_TRUE(session.CanUseTornado());
}

TEST_F(PowerUpTest, PlayOnARunningTornadoCallsBackAtOnce) {
  StartLevel(4, GameMode::Normal, 0.1f);
  int first = 0, second = 0;
  Tornado().Play([&] { ++first; });
  Tornado().Play([&] { ++second; });
  // The second callback fires inside Play itself, before any frame, while the first is kept for
  // the end of the run and must fire exactly once.
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);
  Frames(1);
  EXPECT_TRUE(Tornado().Sfx->IsPlaying());
  ASSERT_TRUE(RunUntil([] { return !Tornado().IsActive(); }));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(Tornado().Sfx->IsPlaying()) << "the wind goes with the whirlwind";
}

// An item dead on the field's centre has no direction to be pushed in: it is left as it is
// rather than given a force of no finite size.
TEST_F(PowerUpTest, AnItemAtTheFieldsCentreIsLeftAlone) {
  StartLevel(4, GameMode::Normal);
  Item* item = ItemOf(0, 0);
  // Held still, so the field's centre stays exactly on it.
  host::Physics::SetGravity(host::Vec3(0.0f));
  item->Body()->SetVelocity(host::Vec3(0.0f));
  item->Body()->SetAngularVelocity(host::Vec3(0.0f));
  Frames(2);
  host::SceneObject& field = host::CreateObject("Field");
  field.GetTransform().SetPosition(item->GetTransform().Position());
  field.AddComponent<host::TriggerVolume>(host::TriggerVolumeDef{.size = host::Vec3(0.5f)});
  field.AddConfigured<TornadoRepulsive>([](TornadoRepulsive& f) { f._force = 9000.0f; });
  Frames(3);
  const host::Vec3 p = item->GetPos();
  // Normalising an offset of zero length divides by zero, and the resulting NaN would pass through
  // the force into the position.
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

// The run swirls the free items of the pile and leaves the one reserved for the hole in its
// place; afterwards the pile comes to rest again.
TEST_F(PowerUpTest, ATornadoRunMovesFreeItemsAndLeavesReservedOnesAlone) {
  GamePlay& session = StartLevel(4, GameMode::Normal, 3.0f);
  Item* reserved = ItemOf(0, 0);
  TapAndSettle({reserved});
  // The field over the whole board, so every item is inside it.
  auto* volume = Tornado().TornadoObj->GetComponent<host::TriggerVolume>();
  volume->SetDef(host::TriggerVolumeDef{.size = host::Vec3(200.0f, 40.0f, 200.0f)});
  const auto positions = [&] {
    std::vector<host::Vec3> p;
    for (Item* item : Items()) p.push_back(item->GetPos());
    return p;
  };
  // Gives the largest distance moved since the snapshot, either by the reserved item or by the
  // free ones. Items are paired by index, so Items() must return the same items in the same order
  // each time.
  const auto moved = [&](const std::vector<host::Vec3>& before, bool reservedOne) {
    float most = 0.0f;
    const std::vector<Item*> items = Items();
    for (size_t i = 0; i < items.size(); ++i) {
      // Keeps one group: with reservedOne false the reserved item is skipped, with true all others
      // are.
      if ((items[i] == reserved) != reservedOne) continue;
      most = std::max(most, glm::length(items[i]->GetPos() - before[i]));
    }
    return most;
  };
  // A pile still falling would pass the later movement check without any tornado, so its rest is
  // proved first.
  const std::vector<host::Vec3> still = positions();
  Seconds(1.0f);
  EXPECT_LT(moved(still, false), 0.2f) << "the pile was not at rest before the tornado";

  const std::vector<host::Vec3> before = positions();
  session.PowerUp_Tornado();
  Seconds(1.5f);
  EXPECT_GT(moved(before, false), 2.0f);
  EXPECT_LT(moved(before, true), 0.01f);
  EXPECT_TRUE(reserved->IsInHolePlace());

  ASSERT_TRUE(RunUntil([] { return !Tornado().IsActive(); }));
  Seconds(4.0f);
  // Rest is judged by drift over half a second from a fresh snapshot, as the run has left the
  // items far from where they began.
  const std::vector<host::Vec3> after = positions();
  Seconds(0.5f);
  EXPECT_LT(moved(after, false), 0.3f) << "the pile did not settle after the tornado";
}

}  // namespace
