// Items made from the shipped item kinds (real prefabs: convex hull, mass, drag) on a headless
// board with real physics: their states and queries, the landing sound, hand control, the push
// away from a point, and what the slot bar and the destroyers ask of them.
#include "core/Item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "core/ItemPrefab.h"
#include "support/CaseNames.h"
#include "host/Collider.h"
#include "host/Outline.h"
#include "host/Physics.h"
#include "host/Prefab.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/World.h"

namespace {

// Takes the game mode as the test parameter, so the same test body runs once for each mode listed
// in the instantiations at the end. Expectations that differ between modes branch on Tripple().
class ItemTest : public board_test::BoardTest, public ::testing::WithParamInterface<GameMode> {
 protected:
  GameMode Mode() const override { return GetParam(); }

  // A copy of the shipped kind `kind`, initialised as the session does.
  Item& Spawn(const host::Vec3& position, int32_t id = 0, const std::string& kind = "apple") {
    // Init gets the same position as the copy, so GetPos() matches the spawn point before any
    // frame has run. The component pointer is used unchecked: `kind` must name a prefab that
    // carries an Item.
    host::SceneObject& copy = host::Instantiate(ItemPrefab::Get(kind), position);
    Item& item = *copy.GetComponent<Item>();
    item.Init(id, position);
    return item;
  }

  // A bare object used as a target for the hole and coffin calls. The item can hold the address of
  // the returned transform, as holePlace does, so the object has to stay in the world while the
  // item refers to it.
  host::Transform& Place(const host::Vec3& position) {
    auto& place = host::CreateObject("Place");
    place.GetTransform().SetPosition(position);
    return place.GetTransform();
  }

  bool Tripple() const { return Mode() == GameMode::Tripple; }
};

TEST_P(ItemTest, InitReadiesTheItemForTheBoard) {
  // Set before Spawn because Init is what hands these speeds to the item. The three values differ,
  // so a mix-up between the fields would fail the test.
  session->ItemsFollowSpeed = 12.0f;
  session->ItemsReserveSpeed = 7.0f;
  session->ItemsGrabSpeed = 9.0f;
  Item& item = Spawn({1.0f, 3.0f, 2.0f}, 4);

  EXPECT_EQ(item.ID, 4);
  EXPECT_EQ(item.GetPos(), host::Vec3(1.0f, 3.0f, 2.0f));
  EXPECT_FLOAT_EQ(item._followSpeed, 12.0f);
  EXPECT_FLOAT_EQ(item._reserveSpeed, 7.0f);
  EXPECT_FLOAT_EQ(item._grabSpeed, 9.0f);
  EXPECT_EQ(item.defaultScale, item.GetTransform().LocalScale());
  EXPECT_FALSE(item.IsReserved());
  EXPECT_TRUE(item.IsGrable());
  EXPECT_EQ(item.GetObject().Tag(), Item::FREE_TAG);
  ASSERT_NE(item.Body(), nullptr);
  EXPECT_FLOAT_EQ(item.Body()->Mass(), 500.0f);
  EXPECT_FALSE(item.Body()->IsKinematic());
  ASSERT_NE(item.GetCollider(), nullptr);
  EXPECT_FALSE(item.GetCollider()->IsTrigger());
  // The outline belongs to mode Tripple alone. There the item keeps a pointer to it and starts
  // with it switched off; in mode Normal that pointer stays null, so code touching it has to check
  // first.
  const host::Outline* outline = item.GetObject().GetComponent<host::Outline>();
  if (Tripple()) {
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(item._outline, outline);
    EXPECT_EQ(outline->GetColor(), host::Color::White());
    EXPECT_FLOAT_EQ(outline->Width(), 5.0f);
    EXPECT_FALSE(outline->Enabled());
  } else {
    EXPECT_EQ(outline, nullptr);
    EXPECT_EQ(item._outline, nullptr);
  }
}

// The queries follow the four flags.
struct FlagCase {
  std::string name;
  // The first four flags are the input and the three below are the expected answers. IsReserved()
  // has no column of its own because it must simply repeat `reserved`.
  bool grabbed, reserved, matching, coffin;
  bool grable, inHand, grableForSlots;
};

class ItemQueryTest : public ItemTest {};

TEST_P(ItemQueryTest, QueriesFollowTheFlags) {
  Item& item = Spawn({0.0f, 0.5f, 0.0f});
  // Matching or lying in the coffin blocks both kinds of grab and overrides the hand. A reserved
  // item can still be grabbed by hand, but not for the slots: the row Reserved gives true, false,
  // false.
  const std::vector<FlagCase> cases = {
      {"OnTheBoard", false, false, false, false, true, false, true},
      {"InHand", true, false, false, false, false, true, false},
      {"Reserved", false, true, false, false, true, false, false},
      {"GoingToMatch", false, true, true, false, false, false, false},
      {"HeldWhileMatching", true, false, true, false, false, false, false},
      {"InTheCoffin", false, true, true, true, false, false, false},
      {"CoffinOnly", false, false, false, true, false, false, false},
  };
  for (const FlagCase& c : cases) {
    // All four flags are written for each row, so the single shared item carries nothing over from
    // the row before.
    item.isGrabbed = c.grabbed;
    item.isReserve = c.reserved;
    item.isMatching = c.matching;
    item.inCoffin = c.coffin;
    EXPECT_EQ(item.IsGrable(), c.grable) << c.name;
    EXPECT_EQ(item.IsInHand(), c.inHand) << c.name;
    EXPECT_EQ(item.IsGrableForSlots(), c.grableForSlots) << c.name;
    EXPECT_EQ(item.IsReserved(), c.reserved) << c.name;
  }
}

TEST_P(ItemTest, IsInHolePlaceOnlyForAReservedItemAtItsPlace) {
  Item& item = Spawn({0.0f, 0.5f, 0.0f});
  Frames(2);
  host::Transform& here = Place(item.GetPos());
  item.holePlace = &here;  // at the place, but not reserved
  EXPECT_FALSE(item.IsInHolePlace());

  host::Transform& there = Place({2.0f, 1.0f, -1.0f});
  // Reserving takes effect at once: tag, trigger and kinematic body change inside the call, while
  // the item is still about 2.3 units from its place. Only the arrival needs frames, so the query
  // must look at the distance as well as the flag.
  item.RereveForHole(there);
  EXPECT_TRUE(item.IsReserved());
  EXPECT_FALSE(item.IsInHolePlace());  // still flying
  EXPECT_EQ(item.GetObject().Tag(), Item::USED_TAG);
  EXPECT_TRUE(item.GetCollider()->IsTrigger());
  EXPECT_TRUE(item.Body()->IsKinematic());
  Seconds(1.5f);
  EXPECT_TRUE(item.IsInHolePlace());
  EXPECT_LT(glm::distance(item.GetPos(), there.Position()), 0.1f);

  // Freeing undoes each part of the reservation. A part left behind, such as the trigger, would
  // let the item fall through the board.
  item.SetFreeFromSlots();
  EXPECT_FALSE(item.IsInHolePlace());
  EXPECT_FALSE(item.IsReserved());
  EXPECT_EQ(item.GetObject().Tag(), Item::FREE_TAG);
  EXPECT_FALSE(item.GetCollider()->IsTrigger());
  EXPECT_FALSE(item.Body()->IsKinematic());
}

TEST_P(ItemTest, TheLandingSoundPlaysOncePerItem) {
  Item& high = Spawn({-2.0f, 4.0f, 0.0f});
  // Three frames are too few to fall from height 4 to below 1, so the sound must not have played
  // yet. It belongs to the landing, not to the spawn.
  Frames(3);
  EXPECT_EQ(Plays("DropItem"), 0u);
  EXPECT_FALSE(high.startDropSfxDone);
  Seconds(1.5f);
  EXPECT_EQ(Plays("DropItem"), 1u);
  EXPECT_TRUE(high.startDropSfxDone);

  // Lifted and dropped again: no second sound.
  high.GetTransform().SetPosition({-2.0f, 4.0f, 0.0f});
  Frames(2);
  // Guards the check that follows: unless the item is really above height 1 again and then really
  // below it, an unchanged play count would prove nothing.
  ASSERT_GT(high.GetPos().y, 1.0f);
  Seconds(1.5f);
  ASSERT_LT(high.GetPos().y, 1.0f);
  EXPECT_EQ(Plays("DropItem"), 1u);

  // Another item made below height 1 plays on its first step.
  Spawn({2.0f, 0.5f, 0.0f}, 1);
  // The count rises to 2 although the first item is already done, so the flag is kept per item and
  // not shared.
  Frames(2);
  EXPECT_EQ(Plays("DropItem"), 2u);
}

TEST_P(ItemTest, GrabInModeNormalMakesAKinematicTriggerAndModeTrippleOnlyLightsUp) {
  Item& item = Spawn({0.0f, 0.5f, 0.0f});
  Frames(10);
  Item* grabbedBy = nullptr;
  item.OnGrab().Add([&grabbedBy](Item* i) { grabbedBy = i; });
  // Starts from a reserved item with the used tag, so the checks below show that Grab itself gives
  // up the reservation and restores the free tag.
  item.isReserve = true;
  item.GetObject().SetTag(Item::USED_TAG);

  item.Grab({0.0f, 1.2f, 1.0f});

  EXPECT_EQ(grabbedBy, &item);
  EXPECT_TRUE(item.IsInHand());
  EXPECT_FALSE(item.IsReserved());
  EXPECT_EQ(item.GetObject().Tag(), Item::FREE_TAG);
  EXPECT_EQ(item._targetPos, host::Vec3(0.0f, 1.2f, 1.0f));
  // In mode Normal the held item passes through others and ignores forces. In mode Tripple it
  // stays a solid, dynamic body, and the outline is the visible sign that it is held.
  if (Tripple()) {
    EXPECT_TRUE(item._outline->Enabled());
    EXPECT_FALSE(item.GetCollider()->IsTrigger());
    EXPECT_FALSE(item.Body()->IsKinematic());
  } else {
    EXPECT_EQ(item.GetObject().GetComponent<host::Outline>(), nullptr);
    EXPECT_TRUE(item.GetCollider()->IsTrigger());
    EXPECT_TRUE(item.Body()->IsKinematic());
  }

  // Held, it follows the target. In mode Tripple the body stays dynamic and gravity still pulls
  // on it, so it hangs somewhat below the finger.
  Seconds(1.0f);
  const host::Vec3 p = item.GetPos();
  // Height is left out here and checked on its own, because the sag in mode Tripple is purely
  // vertical. Sideways, both modes must come within 0.1 of the target.
  EXPECT_LT(glm::distance(host::Vec2(p.x, p.z), host::Vec2(0.0f, 1.0f)), 0.1f);
  EXPECT_NEAR(p.y, 1.2f, Tripple() ? 0.7f : 0.1f);

  item.Release(host::Vec3(0.0f));
  EXPECT_FALSE(item.IsInHand());
  EXPECT_FALSE(item.GetCollider()->IsTrigger());
  EXPECT_FALSE(item.Body()->IsKinematic());
  if (Tripple()) {
    EXPECT_FALSE(item._outline->Enabled());
  }
}

// Kept to mode Tripple: in mode Normal, Grab turns on both the trigger and the kinematic body
// itself, so finding them on afterwards would not show that they had been preserved.
class TrippleItemTest : public ItemTest {};

TEST_P(TrippleItemTest, AHeldItemKeepsItsEarlierPhysicsSettings) {
  Item& item = Spawn({0.0f, 0.5f, 0.0f});
  Frames(2);
  item.Body()->SetIsKinematic(true);
  item.GetCollider()->SetIsTrigger(true);
  item.Grab(item.GetPos());
  EXPECT_TRUE(item.Body()->IsKinematic());
  EXPECT_TRUE(item.GetCollider()->IsTrigger());
}

TEST_P(ItemTest, ReleaseKeepsTheBodysVelocity) {
  // Without gravity, and with the item grabbed at its own position, nothing else should change the
  // velocity that this test compares.
  host::Physics::SetGravity(host::Vec3(0.0f));
  Item& item = Spawn({0.0f, 3.0f, 0.0f});
  Frames(2);
  item.Grab(item.GetPos());
  item.Body()->SetVelocity({2.0f, 0.0f, 0.0f});
  Frames(1);
  // Read after a frame in the hand, so whatever holding does to the velocity is already included
  // and the comparison covers Release alone.
  const host::Vec3 before = item.Body()->Velocity();

  item.Release(host::Vec3(40.0f, 0.0f, 0.0f));  // the argument is not applied

  EXPECT_EQ(item.Body()->Velocity(), before);
  Frames(2);
  EXPECT_LT(std::abs(item.Body()->Velocity().x - before.x), 0.5f);
}

// GoAwayFromPoint adds 20000 N along (item − point): one physics step of it.
struct PushCase {
  std::string name;
  host::Vec3 from;  // the point, relative to the item
};

class PushTest : public ItemTest {};

TEST_P(PushTest, GoAwayFromPointPushesWith20000Newtons) {
  host::Physics::SetGravity(host::Vec3(0.0f));
  // The distances run from 1 to 30 units while the expected speed stays the same: the push depends
  // on direction only and does not fade with distance.
  const std::vector<PushCase> cases = {
      {"FromTheLeft", {-1.0f, 0.0f, 0.0f}},
      {"FromBelowFarAway", {0.0f, -30.0f, 0.0f}},
      {"FromTheFarSide", {0.0f, 0.0f, 4.0f}},
      {"Diagonal", {1.0f, 0.0f, 1.0f}},
  };
  // Items from earlier rows stay on the board, so each new one is placed 6 units further along, at
  // -12, -6, 0 and 6, clear of the others.
  float x = -12.0f;
  for (const PushCase& c : cases) {
    Item& item = Spawn({x, 4.0f, 0.0f});
    x += 6.0f;
    Frames(2);
    ASSERT_LT(glm::length(item.Body()->Velocity()), 1e-4f) << c.name;
    // Switched on first so that the check at the end of the loop shows the push turning it off.
    if (item._outline != nullptr) item._outline->SetEnabled(true);
    const host::Vec3 point = item.GetPos() + c.from;

    item.GoAwayFromPoint(point);
    // Frames until the physics step that applies the force (at most one step a frame at 60 Hz).
    for (int i = 0; i < 3 && glm::length(item.Body()->Velocity()) == 0.0f; ++i) Frames(1);

    const host::Vec3 v = item.Body()->Velocity();
    // `from` leads from the item to the point, so the push goes the opposite way. A dot product
    // above 0.999 allows a deviation of roughly 2.5 degrees.
    const host::Vec3 direction = -glm::normalize(c.from);
    // Speed gained is force / mass * step time. With the mass of 500 set by Init, a step of 0.02 s
    // would give 20000 / 500 * 0.02 = 0.8. The 5% tolerance leaves room for drag.
    const float expected = Item::PUSH_FORCE / item.Body()->Mass() * host::Time::FixedDeltaTime();
    EXPECT_NEAR(glm::length(v), expected, 0.05f * expected) << c.name;
    EXPECT_GT(glm::dot(glm::normalize(v), direction), 0.999f) << c.name;
    if (item._outline != nullptr) {
      EXPECT_FALSE(item._outline->Enabled()) << c.name;
    }
  }
}

TEST_P(ItemTest, GoingToMatchGlowsOnlyWithAnOutline) {
  Item& item = Spawn({0.0f, 0.5f, 0.0f});
  item.GoingToMatch(true);
  EXPECT_TRUE(item.isMatching);
  EXPECT_FALSE(item.IsGrable());
  if (Tripple()) {
    EXPECT_TRUE(item._outline->Enabled());
    // The match glow is green and half as wide as the white 5.0 outline that Init sets up.
    EXPECT_FLOAT_EQ(item._outline->Width(), 2.5f);
    EXPECT_EQ(item._outline->GetColor(), (host::Color{0.0f, 1.0f, 0.0f, 1.0f}));
  } else {
    item.SetActiveOutline(true);  // nothing to switch
    EXPECT_EQ(item.GetObject().GetComponent<host::Outline>(), nullptr);
  }
}

TEST_P(ItemTest, ScaleEasesToItsTargetAndBackWhenFreed) {
  Item& item = Spawn({0.0f, 0.5f, 0.0f});
  const host::Vec3 full = item.defaultScale;
  item.SetScale(true, 0.5f);
  // SetScale only sets the target, as a factor of defaultScale; the visible scale follows over the
  // next frames.
  EXPECT_EQ(item.targetScale, full * 0.5f);
  Seconds(2.0f);
  EXPECT_LT(glm::distance(item.GetTransform().LocalScale(), full * 0.5f), 0.01f);
  item.SetFreeFromSlots();
  Seconds(2.0f);
  EXPECT_LT(glm::distance(item.GetTransform().LocalScale(), full), 0.01f);
}

// The ease ends: the scale comes to rest on its target, so the collider is not reshaped for
// ever after.
TEST_P(ItemTest, TheScaleEaseComesToRestOnItsTarget) {
  Item& item = Spawn({0.0f, 0.5f, 0.0f});
  item.SetScale(true, 0.5f);
  Seconds(5.0f);
  // Compared exactly, not within a tolerance: an ease that merely creeps closer each frame would
  // pass the looser test above but fail here.
  EXPECT_EQ(item.GetTransform().LocalScale(), item.targetScale);
  item.SetFreeFromSlots();
  Seconds(5.0f);
  EXPECT_EQ(item.GetTransform().LocalScale(), item.defaultScale);
  // The flag stays set after the ease has ended, so it cannot be used to tell whether the scale is
  // at rest.
  EXPECT_TRUE(item.isScaling);
}

TEST_P(ItemTest, GoReadyForDieParksTheItemInTheCoffin) {
  Item& item = Spawn({0.0f, 0.5f, 0.0f});
  host::Transform& coffin = Place({3.0f, 2.0f, -4.0f});
  // Coffin and item are turned differently, so the local rotation can only be the identity if the
  // item's own turn is dropped and it takes on the coffin's.
  coffin.SetRotation(host::EulerDegrees(0.0f, 45.0f, 0.0f));
  item.GetTransform().SetRotation(host::EulerDegrees(30.0f, 0.0f, 0.0f));
  item.GoingToMatch(false);

  item.GoReadyForDie(coffin, true);

  EXPECT_TRUE(item.inCoffin);
  EXPECT_EQ(item.GetTransform().Parent(), &coffin);
  EXPECT_EQ(item.GetTransform().LocalPosition(), host::Vec3(0.0f));
  EXPECT_LT(glm::distance(item.GetPos(), coffin.Position()), 1e-4f);
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(item.GetTransform().LocalRotation(), host::IdentityQuat())), 1.0f,
              1e-5f);
  EXPECT_FALSE(item.IsGrable());
}

INSTANTIATE_TEST_SUITE_P(Modes, ItemTest, ::testing::Values(GameMode::Normal, GameMode::Tripple),
                         testing_support::PrintedName());
// Derived fixtures do not inherit the instantiation of ItemTest. A new parametrised fixture needs
// its own line here, or its tests never run.
INSTANTIATE_TEST_SUITE_P(Modes, TrippleItemTest, ::testing::Values(GameMode::Tripple),
                         testing_support::PrintedName());
INSTANTIATE_TEST_SUITE_P(Modes, ItemQueryTest, ::testing::Values(GameMode::Normal),
                         testing_support::PrintedName());
INSTANTIATE_TEST_SUITE_P(Modes, PushTest, ::testing::Values(GameMode::Normal, GameMode::Tripple),
                         testing_support::PrintedName());

}  // namespace
