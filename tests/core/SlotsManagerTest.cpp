/*
 * Drives the slot bar through taps sent to the session and checks what the bar holds, where its
 * items are headed and how the session's state follows. A test first calls MakeBar, which builds
 * the bar, hands it to the session and switches it on, then lays out items with Row and taps them.
 * The order of the entries is settled inside the tap itself, so many checks come straight after
 * Tap, while flights into the slots and the carry-off of a triple need Seconds to run. The
 * parameterized suites reuse the fixture for the search for near-matches and for the play screen's
 * layout.
 */
#include "core/SlotsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "core/HoleParticle.h"
#include "core/Item.h"
#include "core/Slot.h"
#include "core/SlotDestroyer.h"
#include "core/SlotModeHelper.h"
#include "host/Animator.h"
#include "host/Outline.h"
#include "host/ParticleSystem.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/TriggerVolume.h"
#include "host/UIImage.h"
#include "host/World.h"
#include "support/CaseNames.h"

namespace {

// The slot bar as the play scene builds it (shipped values), switched on as in mode Tripple,
// with as many slots and pools as a test asks for.
class SlotsManagerTest : public board_test::BoardTest {
 protected:
  GameMode Mode() const override { return GameMode::Tripple; }

  SlotsManager& MakeBar(int slotCount = 7, int destroyers = 2, int puffs = 2) {
    // The shipped values are copied into the member first, so a test changes just the three counts
    // and can still read the bar's position and trigger size later.
    values = ShippedBoard().slots;
    values.slotCount = slotCount;
    values.destroyers = destroyers;
    values.puffs = puffs;
    SlotsManager& bar = plumvale::BuildSlots(values);
    // Tap talks to the session and never to the bar, so the session must hold this bar before the
    // first tap.
    session->m_slots = &bar;
    bar.Active();
    return bar;
  }

  // Items standing on the board in a row, one per kind given.
  std::vector<Item*> Row(const std::vector<int32_t>& kinds) {
    std::vector<Item*> items;
    for (int32_t kind : kinds) {
      // The count carries over from one call to the next, so a second Row goes on where the first
      // ended. Along x the places run from -7.0 in steps of 1.5 and start again after ten items.
      const float x = -7.0f + 1.5f * static_cast<float>(made++ % 10);
      const float z = 1.5f * static_cast<float>(made / 10);
      items.push_back(&MakeItem(kind, {x, 0.4f, z}));
    }
    Frames(1);
    return items;
  }

  // No time runs between the taps, so a whole list is sorted into the bar before the first item
  // has moved.
  void Tap(const std::vector<Item*>& items) {
    for (Item* item : items) session->TapOnItem(item);
  }

  // Lists the kinds in the bar's own order, which is the order of the slots. Each entry is
  // dereferenced without a check, so the items on the bar must still be alive.
  static std::vector<int32_t> Kinds(const SlotsManager& bar) {
    std::vector<int32_t> kinds;
    for (const host::Ref<Item>& entry : bar.CurrentItems) kinds.push_back(entry->ID);
    return kinds;
  }

  // Compares by identity, for tests where two items of one kind must not be mixed up.
  static std::vector<Item*> ItemsOf(const SlotsManager& bar) {
    std::vector<Item*> items;
    for (const host::Ref<Item>& entry : bar.CurrentItems) items.push_back(entry.Get());
    return items;
  }

  plumvale::SlotsValues values;
  // Counts the items over all Row calls of a test, so that no two are put in the same place.
  int made = 0;
};

// A kind is the item's ID. The tests also use A as the index into the session's Matches.
constexpr int32_t A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6, H = 7;

// Nine slots are built but seven become active; the last two stay locked with their lock object
// showing.
TEST_F(SlotsManagerTest, ActiveUsesTheFirstSevenSlotsAndLocksTheRest) {
  SlotsManager& bar = MakeBar(9);
  EXPECT_EQ(bar.currentActiveSlots, 7);
  ASSERT_EQ(bar.ActiveSlots.size(), 7u);
  for (size_t i = 0; i < bar.Slots.size(); ++i) {
    const bool locked = i >= 7;
    EXPECT_EQ(bar.Slots[i]->IsLock, locked) << i;
    EXPECT_EQ(bar.Slots[i]->LockObj->ActiveSelf(), locked) << i;
    if (!locked) {
      EXPECT_EQ(bar.ActiveSlots[i], bar.Slots[i]);
    }
  }
  for (SlotDestroyer* d : bar._destroyers) EXPECT_TRUE(d->IsFree());

  // Seven kinds fill the bar; no item is ever sent to a locked slot.
  const std::vector<Item*> items = Row({A, B, C, D, E, F, G, H});
  // Eight items are tapped on purpose: H comes when seven different kinds already stand there, so
  // it stays out and the count below remains seven.
  Tap(items);
  for (Item* item : items) {
    EXPECT_NE(item->holePlace, bar.Slots[7]->MyTransform);
    EXPECT_NE(item->holePlace, bar.Slots[8]->MyTransform);
  }
  EXPECT_EQ(bar.CurrentItems.size(), 7u);
}

// A new item goes in behind the last of its kind and pushes the others on. After a1 b1 the tap on
// a2 gives a1 a2 b1, and c1 goes to the end. Then b2 lands behind b1, which moves c1 from slot 3
// to slot 4.
TEST_F(SlotsManagerTest, KindsStandTogetherAtTheirFirstItemsPlace) {
  SlotsManager& bar = MakeBar();
  const std::vector<Item*> items = Row({A, B, A, C, B});  // a1 b1 a2 c1 b2
  Tap({items[0], items[1], items[2], items[3]});
  EXPECT_EQ(Kinds(bar), (std::vector<int32_t>{A, A, B, C}));
  Tap({items[4]});

  const std::vector<Item*> want{items[0], items[2], items[1], items[4], items[3]};
  EXPECT_EQ(ItemsOf(bar), want);
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_TRUE(want[i]->IsReserved());
    EXPECT_EQ(want[i]->holePlace, bar.ActiveSlots[i]->MyTransform) << i;
    EXPECT_EQ(want[i]->targetScale, want[i]->defaultScale * 0.5f);
  }
  Seconds(1.0f);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(want[i]->IsInHolePlace()) << i;
  // No kind reached three, so no triple is marked; -1 stands for none.
  EXPECT_EQ(bar.matchedID, -1);
}

TEST_F(SlotsManagerTest, SevenKindsFillTheBarAndLose) {
  SlotsManager& bar = MakeBar();
  const std::vector<Item*> items = Row({A, B, C, D, E, F, G});
  // Six different kinds leave one slot open, so the session must still be running here.
  Tap({items.begin(), items.end() - 1});
  EXPECT_EQ(session->CurrentState, GameState::GamePlay);
  Tap({items.back()});  // decided as the seventh is sorted in, before it reaches its slot
  EXPECT_EQ(session->CurrentState, GameState::GameOver);
  EXPECT_FALSE(items.back()->IsInHolePlace());
  EXPECT_EQ(bar.CurrentItems.size(), 7u);
}

// The seventh tap fills the bar and completes a triple at once, and the triple has to win over the
// game over. The last A goes in at index 2, so the bar reads A A A B B C C with the match at 0, 1
// and 2.
TEST_F(SlotsManagerTest, ATripleInAFullBarIsCarriedOffWithoutGameOver) {
  SlotsManager& bar = MakeBar();
  const std::vector<Item*> items = Row({A, A, B, B, C, C, A});
  // These items are destroyed during the test. A Ref then tests false, while the raw pointers in
  // the list must no longer be followed.
  const host::Ref<Item> a1 = items[0], a2 = items[1], a3 = items[6];
  Tap(items);

  EXPECT_EQ(session->CurrentState, GameState::GamePlay);
  EXPECT_EQ(Kinds(bar), (std::vector<int32_t>{A, A, A, B, B, C, C}));
  EXPECT_EQ(bar.matchedID, A);
  EXPECT_EQ(bar.currentMatchingIndex, A);
  EXPECT_EQ(bar.matchedIndexes, (std::vector<int32_t>{0, 1, 2}));
  for (const host::Ref<Item>& item : bar._matchedItems) {
    EXPECT_TRUE(item->isMatching);
    ASSERT_NE(item->_outline, nullptr);
    EXPECT_TRUE(item->_outline->Enabled());  // the green glow
  }
  // The carry-off waits until all three stand in their slots.
  EXPECT_TRUE(bar._destroyers[0]->IsFree());
  // Half a second falls between two events: the three items have arrived and a destroyer has taken
  // them, but its animation has not ended.
  Seconds(0.5f);
  const host::Vec3 point = bar.ActiveSlots[1]->MyTransform->Position();  // the middle A's slot
  EXPECT_FALSE(bar._destroyers[0]->IsFree());
  EXPECT_TRUE(a1->inCoffin);
  EXPECT_EQ(a2->GetTransform().Parent(), bar._destroyers[0]->_place2);

  Seconds(1.2f);  // the carry-off animation has ended
  EXPECT_FALSE(a1);
  EXPECT_FALSE(a2);
  EXPECT_FALSE(a3);
  // The four items left close the gap, moving from slots 3 to 6 down to slots 0 to 3.
  EXPECT_EQ(Kinds(bar), (std::vector<int32_t>{B, B, C, C}));
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(bar.CurrentItems[i]->holePlace, bar.ActiveSlots[i]->MyTransform);
  }
  EXPECT_EQ(bar.matchedID, -1);
  EXPECT_EQ(bar.currentMatchingIndex, -1);
  EXPECT_TRUE(session->Matches[A].IsDone);
  EXPECT_EQ(session->CurrentState, GameState::GamePlay);
  EXPECT_EQ(Plays("Poof"), 1u);
  // The puff taken from the pool is still playing, at the place noted before the carry-off ended.
  EXPECT_FALSE(bar._particles[0]->IsFree());
  EXPECT_LT(glm::distance(bar._particles[0]->GetTransform().Position(), point), 0.1f);
  EXPECT_TRUE(bar._destroyers[0]->IsFree());
  EXPECT_FALSE(Logged("Not enough destroyer."));
}

// With a pool of no destroyers the bar logs the shortage and removes the three A's without the
// carry-off. The match still counts and one puff still sounds, so a small pool costs the animation
// but not the progress.
TEST_F(SlotsManagerTest, WithoutAFreeDestroyerTheTripleGoesAtOnceAndStillCounts) {
  SlotsManager& bar = MakeBar(7, 0, 1);
  const std::vector<Item*> items = Row({A, B, A, A});
  const host::Ref<Item> a1 = items[0];
  Tap(items);
  Seconds(0.5f);
  EXPECT_TRUE(Logged("Not enough destroyer."));
  EXPECT_FALSE(a1);
  EXPECT_EQ(Kinds(bar), (std::vector<int32_t>{B}));
  EXPECT_TRUE(session->Matches[A].IsDone);
  EXPECT_EQ(bar.matchedID, -1);
  EXPECT_EQ(Plays("Poof"), 1u);
}

TEST_F(SlotsManagerTest, AFullBarIgnoresTaps) {
  SlotsManager& bar = MakeBar();
  const std::vector<Item*> items = Row({A, B, C, D, E, F, G, H});
  Tap(items);
  EXPECT_EQ(bar.CurrentItems.size(), 7u);
  EXPECT_FALSE(items.back()->IsReserved());
  EXPECT_TRUE(items.back()->GetObject().CompareTag(Item::FREE_TAG));
}

// The first item is tapped three times in all. If each tap made an entry, this would pass for a
// triple; instead the bar holds a1 and b, and a2 later slips in between them.
TEST_F(SlotsManagerTest, TheSameItemTappedAgainKeepsOneEntry) {
  SlotsManager& bar = MakeBar();
  const std::vector<Item*> items = Row({A, A, B});
  Tap({items[0], items[0], items[2], items[0]});
  EXPECT_EQ(ItemsOf(bar), (std::vector<Item*>{items[0], items[2]}));
  Tap({items[1]});
  EXPECT_EQ(ItemsOf(bar), (std::vector<Item*>{items[0], items[1], items[2]}));
}

TEST_F(SlotsManagerTest, AnItemDroppedOntoTheBarIsPushedBackAlongZ) {
  SlotsManager& bar = MakeBar();
  const host::Vec3 at = values.position;
  // Starts 1.5 above the bar and slightly off its middle. The item is never tapped, so touching
  // the bar must not collect it.
  const host::Vec3 start = at + host::Vec3(0.4f, 1.5f, 0.0f);
  Item& item = MakeItem(A, start);
  Seconds(1.0f);
  EXPECT_TRUE(bar.CurrentItems.empty());
  EXPECT_FALSE(item.IsReserved());
  // Straight along z, away from the plane z = PUSH_PLANE_Z, until it is off the bar.
  const float away = at.z > SlotsManager::PUSH_PLANE_Z ? 1.0f : -1.0f;
  // Multiplying by the direction makes the distance positive whichever way the item was pushed;
  // half the trigger's depth is the bar's edge.
  EXPECT_GT(away * (item.GetPos().z - at.z), values.triggerSize.z / 2);
  EXPECT_NEAR(item.GetPos().x, start.x, 0.3f);
}

struct PotentialCase {
  std::string name;
  std::vector<int32_t> kinds;    // tapped in this order
  std::vector<size_t> expected;  // indexes into the tapped items
};

class PotentialItemsTest : public SlotsManagerTest,
                           public ::testing::WithParamInterface<PotentialCase> {};

// In the case TiesByBarOrder the taps B A A B stand as B B A A. Both kinds have two, so B wins by
// standing first, and its items are numbers 0 and 3 of the tapped list. An empty bar gives an
// empty list, not a missing one.
TEST_P(PotentialItemsTest, TheKindThatStandsMostOftenEarliestFirst) {
  SlotsManager& bar = MakeBar();
  const std::vector<Item*> items = Row(GetParam().kinds);
  Tap(items);
  std::vector<Item*> expected;
  for (size_t i : GetParam().expected) expected.push_back(items[i]);

  const std::optional<std::vector<Item*>> found = bar.GetMatchPotentialItems();
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, expected);
}

INSTANTIATE_TEST_SUITE_P(Bars, PotentialItemsTest,
                         ::testing::Values(PotentialCase{"Empty", {}, {}},
                                           PotentialCase{"OneAThenTwoB", {A, B, B}, {1, 2}},
                                           PotentialCase{"TwoAThenTwoB", {A, A, B, B}, {0, 1}},
                                           PotentialCase{"TiesByBarOrder", {B, A, A, B}, {0, 3}}),
                         testing_support::CaseName());

// The two A's would be found on an idle bar. While the bar is in work the answer is no value at
// all, which callers can tell from an empty list.
TEST_F(SlotsManagerTest, NoPotentialItemsWhileTheBarIsInWork) {
  SlotsManager& bar = MakeBar();
  Tap(Row({A, A}));
  session->SlotsInWork = true;
  EXPECT_FALSE(bar.GetMatchPotentialItems().has_value());
}

// Undoes what the tap set: the reservation, the tag and the target scale, which was half the
// default.
TEST_F(SlotsManagerTest, GetOutSlotsFreesEveryItem) {
  SlotsManager& bar = MakeBar();
  const std::vector<Item*> items = Row({A, B, C});
  Tap(items);
  Seconds(0.5f);
  bar.GetOutSlots();
  EXPECT_TRUE(bar.CurrentItems.empty());
  for (Item* item : items) {
    EXPECT_FALSE(item->IsReserved());
    EXPECT_TRUE(item->GetObject().CompareTag(Item::FREE_TAG));
    EXPECT_EQ(item->targetScale, item->defaultScale);
  }
}

// The play screen makes room for the bar in mode Tripple only; without its UI pieces (a
// headless scene) it does nothing.
struct HelperCase {
  std::string name;
  GameMode mode;
  bool withUi;
  bool consoleShown;
  float powerUpsY;
};

// No bar is built in this suite; the fixture supplies the manager whose mode each case sets.
class SlotModeHelperTest : public SlotsManagerTest,
                           public ::testing::WithParamInterface<HelperCase> {};

TEST_P(SlotModeHelperTest, HidesTheConsoleAndLiftsThePowerUpsInModeTripple) {
  // The mode has to be in place before the helper is created and gets its first frame.
  manager->CurrentMode = GetParam().mode;
  auto& console = host::CreateObject("Console").AddComponent<host::UIImage>();
  auto& powerUps = host::CreateObject("PowerUps")
                       .AddComponent<host::RectTransform>(
                           host::RectTransformDef{.anchoredPosition = {40.0f, 90.0f}});
  host::CreateObject("SlotModeHelper").AddConfigured<SlotModeHelper>([&](SlotModeHelper& h) {
    if (!GetParam().withUi) return;
    h._consoleImage = &console;
    h._powerUpsRect = &powerUps;
  });
  Frames(1);
  EXPECT_EQ(console.Enabled(), GetParam().consoleShown);
  // Only the height may change: in mode Tripple y goes from 90 to 200, while x keeps its 40.
  EXPECT_FLOAT_EQ(powerUps.AnchoredPosition().x, 40.0f);
  EXPECT_FLOAT_EQ(powerUps.AnchoredPosition().y, GetParam().powerUpsY);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SlotModeHelperTest,
    ::testing::Values(HelperCase{"Tripple", GameMode::Tripple, true, false, 200.0f},
                      HelperCase{"Normal", GameMode::Normal, true, true, 90.0f},
                      HelperCase{"TrippleWithoutUi", GameMode::Tripple, false, true, 90.0f}),
    testing_support::CaseName());

}  // namespace
