#include "core/Hole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "core/HoleDestoyer.h"
#include "core/HoleParticle.h"
#include "core/Item.h"
#include "host/Animator.h"
#include "host/ParticleSystem.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"
#include "host/TriggerVolume.h"
#include "host/World.h"
#include "support/CaseNames.h"

namespace {

// The pair hole as the play scene builds it (shipped values), with pools of the sizes a test
// asks for.
class HoleTest : public board_test::BoardTest {
 protected:
  GameMode Mode() const override { return GameMode::Normal; }

  Hole& MakeHole(int destroyers, int puffs) {
    values = ShippedBoard().hole;
    values.destroyers = destroyers;
    values.puffs = puffs;
    Hole& hole = plumvale::BuildHole(values);
    session->m_hole = &hole;
    doorAnimator = hole._animator;
    return hole;
  }

  // The hole's centre on the board.
  host::Vec3 HoleAt() const { return values.position; }

  // Inside the column over the hole's opening (the trigger volume's footprint).
  bool InOpening(const host::Vec3& p) const {
    return std::abs(p.x - HoleAt().x) < values.triggerSize.x / 2 &&
           std::abs(p.z - HoleAt().z) < values.triggerSize.z / 2;
  }

  plumvale::HoleValues values;
  host::Animator* doorAnimator = nullptr;
};

TEST_F(HoleTest, PoolsStartFree) {
  Hole& hole = MakeHole(2, 2);
  for (HoleDestoyer* d : hole._destroyers) {
    EXPECT_TRUE(d->IsFree());
    EXPECT_EQ(d->Hole, &hole);
  }
  for (HoleParticle* p : hole._particles) EXPECT_TRUE(p->IsFree());
}

TEST_F(HoleTest, WrongSecondTapPlaysWrongMatchAndKeepsTheFirst) {
  Hole& hole = MakeHole(2, 2);
  Item& a = MakeItem(0, {-3.0f, 0.5f, 0.0f});
  Item& b = MakeItem(1, {3.0f, 0.5f, 0.0f});
  Frames(2);

  session->TapOnItem(&a);
  session->TapOnItem(&b);

  EXPECT_EQ(Plays("DropInHole"), 1u);
  EXPECT_EQ(Plays("WrongMatch"), 1u);
  EXPECT_EQ(hole.FirstItem.Get(), &a);
  EXPECT_FALSE(hole.SecondItem);
  EXPECT_TRUE(a.IsReserved());
  EXPECT_EQ(a.holePlace, hole._place1);
  EXPECT_FALSE(b.IsReserved());
  EXPECT_EQ(session->moveCount, 2);  // the refused tap still counts a move
  Seconds(1.0f);
  EXPECT_TRUE(a.IsInHolePlace());
  EXPECT_FALSE(hole.IsMatching());
}

// The third item's kind in the cases below: the pair's own (0) or another (1).
std::string KindName(const ::testing::TestParamInfo<int32_t>& p) {
  return p.param == 0 ? "SameKind" : "OtherKind";
}

// Taps while a pair is locked in (isPowerUpMatch) change nothing, whatever the kind.
class LockedPairTest : public HoleTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(LockedPairTest, TapsDuringALockedPairAreIgnored) {
  Hole& hole = MakeHole(2, 2);
  Item& first = MakeItem(0, {-3.0f, 0.5f, 0.0f});
  Item& second = MakeItem(0, {3.0f, 0.5f, 0.0f});
  Item& third = MakeItem(GetParam(), {0.0f, 0.5f, 2.0f});
  Frames(2);
  hole.TapOnItem(&first);
  hole.TapOnItem(&second);
  ASSERT_TRUE(hole.isPowerUpMatch);
  ASSERT_TRUE(hole.IsMatching());
  EXPECT_FALSE(hole.CanUseMatchPowerUp());

  hole.TapOnItem(&third);

  EXPECT_FALSE(third.IsReserved());
  EXPECT_EQ(hole.FirstItem.Get(), &first);
  EXPECT_EQ(hole.SecondItem.Get(), &second);
  EXPECT_EQ(Plays("WrongMatch"), 0u);
  EXPECT_EQ(Plays("DropInHole"), 1u);
  EXPECT_EQ(Plays("Matched"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LockedPairTest, ::testing::Values(0, 1), KindName);

TEST_F(HoleTest, PickingTheFirstItemUpEmptiesTheFirstPlace) {
  Hole& hole = MakeHole(2, 2);
  Item& a = MakeItem(0, {-3.0f, 0.5f, 0.0f});
  Frames(2);
  hole.TapOnItem(&a);
  a.Grab(a.GetPos());
  EXPECT_FALSE(hole.FirstItem);
  EXPECT_FALSE(a.IsReserved());
  EXPECT_FALSE(a.OnGrab().Contains(&hole, &Hole::Item_OnGrab));
}

// A held item over the hole is left alone; on release it is taken (empty hole) or pushed away
// (the hole holds an item of another kind) on the first physics step.
struct HoverCase {
  std::string name;
  bool holeHoldsOtherKind;
};

class HeldItemTest : public HoleTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HeldItemTest, AHeldItemIsNeitherTakenNorPushedUntilReleased) {
  Hole& hole = MakeHole(2, 2);
  Item& other = MakeItem(1, {-3.0f, 0.5f, 0.0f});
  Item& held = MakeItem(0, HoleAt() + host::Vec3(4.0f, 0.5f, 0.0f));
  Frames(2);
  if (GetParam().holeHoldsOtherKind) hole.TapOnItem(&other);
  Seconds(0.5f);

  const host::Vec3 over = HoleAt() + host::Vec3(0.6f, 1.2f, 0.3f);
  held.Grab(held.GetPos());
  held.Move(over);
  Seconds(1.5f);
  EXPECT_LT(glm::distance(held.GetPos(), over), 0.05f);  // followed the finger, no push
  EXPECT_FALSE(held.IsReserved());
  EXPECT_NE(hole.FirstItem.Get(), &held);

  held.Release(host::Vec3(0.0f));
  Frames(3);
  if (GetParam().holeHoldsOtherKind) {
    EXPECT_FALSE(held.IsReserved());
    EXPECT_EQ(hole.FirstItem.Get(), &other);
    Seconds(1.0f);
    EXPECT_FALSE(InOpening(held.GetPos()));
  } else {
    EXPECT_EQ(hole.FirstItem.Get(), &held);
    EXPECT_TRUE(held.IsReserved());
  }
}

INSTANTIATE_TEST_SUITE_P(Hover, HeldItemTest,
                         ::testing::Values(HoverCase{"EmptyHoleTakesIt", false},
                                           HoverCase{"OtherKindPushesIt", true}),
                         testing_support::CaseName());

// A third item dropped into the hole while a pair is matching is pushed out, whatever its kind.
class IntruderTest : public HoleTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(IntruderTest, AThirdItemDroppedWhileThePairMatchesIsPushedAway) {
  Hole& hole = MakeHole(2, 2);
  Item& first = MakeItem(0, {-3.0f, 0.5f, 0.0f});
  Item& second = MakeItem(0, {3.0f, 0.5f, 0.0f});
  Frames(2);
  hole.TapOnItem(&first);
  hole.TapOnItem(&second);
  Item& third = MakeItem(GetParam(), HoleAt() + host::Vec3(0.6f, 1.5f, 0.3f));
  Seconds(1.0f);

  EXPECT_FALSE(third.IsReserved());
  EXPECT_NE(hole.FirstItem.Get(), &third);
  EXPECT_NE(hole.SecondItem.Get(), &third);
  EXPECT_FALSE(InOpening(third.GetPos()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, IntruderTest, ::testing::Values(0, 1), KindName);

TEST_F(HoleTest, ADroppedSecondItemCompletesThePairWithoutLockingIt) {
  Hole& hole = MakeHole(2, 2);
  Item& first = MakeItem(0, {-3.0f, 0.5f, 0.0f});
  Frames(2);
  hole.TapOnItem(&first);
  Item& second = MakeItem(0, HoleAt() + host::Vec3(0.5f, 1.5f, 0.0f));
  Frames(3);
  EXPECT_EQ(hole.SecondItem.Get(), &second);
  EXPECT_TRUE(hole.IsMatching());
  EXPECT_FALSE(hole.isPowerUpMatch);
  EXPECT_EQ(session->moveCount, 0);  // no taps went through the session
}

TEST_F(HoleTest, APairIsParkedCountedAndCarriedOff) {
  Hole& hole = MakeHole(2, 2);
  Item& a = MakeItem(0, {-3.0f, 0.5f, 0.0f});
  Item& b = MakeItem(0, {3.0f, 0.5f, 0.0f});
  Frames(2);
  const host::Ref<Item> first = &a;
  const host::Ref<Item> second = &b;
  session->TapOnItem(&a);
  session->TapOnItem(&b);
  EXPECT_EQ(Plays("Matched"), 1u);
  EXPECT_TRUE(a.isMatching);
  EXPECT_TRUE(b.isMatching);

  Seconds(0.32f);  // parked after 0.3 s
  HoleDestoyer& carrier = *hole._destroyers[0];
  EXPECT_FALSE(carrier.IsFree());
  EXPECT_TRUE(hole._destroyers[1]->IsFree());
  EXPECT_TRUE(a.inCoffin);
  EXPECT_EQ(a.GetTransform().Parent(), carrier._place1);
  EXPECT_EQ(b.GetTransform().Parent(), carrier._place2);
  EXPECT_FALSE(session->Matches[0].IsDone);

  Seconds(0.3f);  // counted 0.3 s later
  EXPECT_TRUE(session->Matches[0].IsDone);
  EXPECT_EQ(session->mathedCount, 1);
  EXPECT_FALSE(hole.FirstItem);
  EXPECT_FALSE(hole.SecondItem);
  EXPECT_FALSE(hole.IsMatching());
  EXPECT_FALSE(hole.isPowerUpMatch);
  EXPECT_EQ(Plays("Poof"), 0u);

  Seconds(0.1f);  // the puff 0.1 s after that, where it stands
  EXPECT_EQ(Plays("Poof"), 1u);
  EXPECT_FALSE(hole._particles[0]->IsFree());

  Seconds(0.25f);  // the carry-off opens the door at its chosen frame
  EXPECT_TRUE(doorAnimator->IsInState("Opening"));

  Seconds(1.0f);  // and destroys the pair at its end
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(carrier.IsFree());
  EXPECT_TRUE(hole._particles[0]->IsFree());  // switched itself off after its time
  EXPECT_FALSE(Logged("Not enough destroyer."));
}

TEST_F(HoleTest, WithoutAFreeDestroyerThePairGoesAtOnceAndStillCounts) {
  Hole& hole = MakeHole(0, 1);
  Item& a = MakeItem(0, {-3.0f, 0.5f, 0.0f});
  Item& b = MakeItem(0, {3.0f, 0.5f, 0.0f});
  Frames(2);
  const host::Ref<Item> first = &a;
  const host::Ref<Item> second = &b;
  hole.TapOnItem(&a);
  hole.TapOnItem(&b);

  Seconds(0.32f);
  EXPECT_TRUE(Logged("Not enough destroyer."));
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);

  Seconds(0.3f);
  EXPECT_TRUE(session->Matches[0].IsDone);
  EXPECT_FALSE(hole.IsMatching());
  Seconds(0.1f);
  EXPECT_EQ(Plays("Poof"), 1u);
}

TEST_F(HoleTest, SetItemsLocksThePairIn) {
  Hole& hole = MakeHole(2, 2);
  Item& a = MakeItem(0, {-3.0f, 0.5f, 0.0f});
  Item& b = MakeItem(0, {3.0f, 0.5f, 0.0f});
  Frames(2);
  hole.SetItems(&a, &b);
  EXPECT_TRUE(hole.isPowerUpMatch);
  EXPECT_EQ(hole.FirstItem.Get(), &a);
  EXPECT_EQ(hole.SecondItem.Get(), &b);
  EXPECT_TRUE(hole.IsMatching());
  EXPECT_EQ(session->moveCount, 0);
}

TEST_F(HoleTest, DestroyRemovesTheHoleAndItsBoardPart) {
  Hole& hole = MakeHole(1, 1);
  ASSERT_NE(hole.GroundObj, nullptr);
  const host::Ref<host::SceneObject> groundRef = hole.GroundObj;
  const host::Ref<Hole> holeRef = &hole;
  hole.Destroy();
  Frames(1);
  EXPECT_FALSE(groundRef);
  EXPECT_FALSE(holeRef);
}

}  // namespace
